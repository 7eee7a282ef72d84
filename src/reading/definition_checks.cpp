/*
 * Checks the entries of the definition files before they are used and reports each problem as a
 * Turkish message naming the file and line. Each *Problem function returns an empty string for an
 * acceptable value, and the Check* functions walk the IniFile sections and wrap every non-empty
 * result through DefinitionProblemText. CheckZoneDefinitions adds the field ranges of sections
 * ending in the field-section suffix to the reference checks, while CheckTaughtDefinitions treats
 * every entry of every section as a rectangle.
 */
#include "reading/definition_checks.h"

#include "config/ini_file.h"
#include "reading/mrz_definitions.h"
#include "reading/mrz_fields.h"

#include <QDir>

namespace {

// The parts of a comma list as whole numbers; nothing when one is not.
std::optional<QList<int>> numbers(const QString& text, qsizetype count) {
    // Any other count of commas fails. Empty text splits into one empty part, which toInt rejects.
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != count) {
        return std::nullopt;
    }
    QList<int> values;
    for (const QString& part : parts) {
        bool ok = false;
        // toInt also clears ok for a value beyond the int range, so "99999999999" fails like a
        // word does.
        values << part.trimmed().toInt(&ok);
        if (!ok) {
            return std::nullopt;
        }
    }
    return values;
}

} // namespace

QString ReferenceTextProblem(const QString& reference) {
    // Blanks at either end are not counted, and the message quotes at most 40 characters of the
    // reference.
    if (reference.trimmed().size() < kShortestReferenceText) {
        return QStringLiteral("referans metni \"%1\" %2 karakterden kısa, her sayfada bulunabilir")
            .arg(reference.left(40))
            .arg(kShortestReferenceText);
    }
    return {};
}

QString ZoneFieldRangeProblem(const QString& range) {
    const auto values = numbers(range, 3);
    if (!values) {
        return QStringLiteral("alan aralığı \"%1\" satır,ilk,son biçiminde değil").arg(range.left(40));
    }
    // The reader takes the line from the first character alone ("12,1,3" is line 1), as stored files have it.
    const int line = ParseMrzFieldRange(range.trimmed()).line;
    const int first = (*values)[1];
    const int last = (*values)[2];
    if (line < 1 || line > kMostZoneLines) {
        return QStringLiteral("alan aralığı \"%1\": satır %2 yok (1-%3)")
            .arg(range)
            .arg(line)
            .arg(kMostZoneLines);
    }
    // "first,first-1" is the written form of a field that is not read (such as "1,1,0").
    if (qint64(last) < qint64(first) - 1) { // 64 bits: first may be the least int
        return QStringLiteral("alan aralığı \"%1\" ters: ilk konum sondan büyük").arg(range);
    }
    // Checks run in order: line, then order, then bounds. "1,0,-1" passes the order check, since
    // -1 is 0-1, and is then reported as outside the line because first is below 1.
    if (first < 1 || last > kLongestZoneLine) {
        return QStringLiteral("alan aralığı \"%1\" satırın dışında (1-%2)").arg(range).arg(kLongestZoneLine);
    }
    return {};
}

QString TaughtAreaProblem(const QString& coordinates) {
    const auto values = numbers(coordinates, 4);
    if (!values) {
        return QStringLiteral("alan \"%1\" X1,Y1,X2,Y2 biçiminde değil").arg(coordinates.left(40));
    }
    // Only the left and top edges are tested against zero; no limit against the image size is
    // applied here.
    if ((*values)[0] < 0 || (*values)[1] < 0) {
        return QStringLiteral("alan \"%1\" resmin dışında başlıyor").arg(coordinates);
    }
    // A zero width or height fails too, so "0,0,0,10" is reported as reversed or empty.
    if ((*values)[2] <= (*values)[0] || (*values)[3] <= (*values)[1]) {
        return QStringLiteral("alan \"%1\" ters veya boş: sağ/alt kenar sol/üst kenardan büyük olmalı")
            .arg(coordinates);
    }
    return {};
}

QString DefinitionProblemText(const QString& file, int line, const QString& problem) {
    return QStringLiteral("%1, satır %2: %3; tanım kullanılmadı.")
        .arg(QDir::toNativeSeparators(file))
        .arg(line)
        .arg(problem);
}

bool IsShippedZoneReference(const QString& document, const QString& reference) {
    // Only the first shipped default with this section and key, matched case-insensitively,
    // decides. Its value must equal the reference exactly, and a document with no shipped default
    // gives false.
    for (const MrzDefinitionKey& key : MrzDefinitionDefaults()) {
        if (key.section == kMrzReferenceSection && key.key.compare(document, Qt::CaseInsensitive) == 0) {
            return key.value == reference;
        }
    }
    return false;
}

QStringList CheckReferenceTexts(const QString& file, const IniFile& ini, bool zoneDefinitions) {
    QStringList problems;
    for (const auto& [name, reference] : ini.entries(kMrzReferenceSection)) {
        // In zone files, a reference equal to the shipped default is exempt from the length check,
        // even when it is short.
        if (zoneDefinitions && IsShippedZoneReference(name, reference)) {
            continue;
        }
        const QString problem = ReferenceTextProblem(reference);
        if (!problem.isEmpty()) {
            problems << DefinitionProblemText(file, ini.lineOf(kMrzReferenceSection, name),
                                              name + u' ' + problem);
        }
    }
    return problems;
}

QStringList CheckZoneDefinitions(const QString& file, const IniFile& ini) {
    QStringList problems = CheckReferenceTexts(file, ini, true);
    // An empty argument gives the suffix shared by field section names. If that suffix is empty,
    // the loop skips every section and no range is checked.
    const QString suffix = MrzFieldSection(QString());
    for (const QString& section : ini.sections()) {
        // The suffix is compared trimmed and case-insensitively against each section name.
        if (suffix.isEmpty() || !section.endsWith(suffix.trimmed(), Qt::CaseInsensitive)) {
            continue;
        }
        for (const auto& [key, range] : ini.entries(section)) {
            const QString problem = ZoneFieldRangeProblem(range);
            if (!problem.isEmpty()) {
                problems << DefinitionProblemText(file, ini.lineOf(section, key), key + u' ' + problem);
            }
        }
    }
    return problems;
}

QStringList CheckTaughtDefinitions(const QString& file, const IniFile& ini) {
    QStringList problems;
    for (const QString& section : ini.sections()) {
        // Every entry of every section is checked as X1,Y1,X2,Y2, so any other value in the file
        // is reported as malformed.
        for (const auto& [key, coordinates] : ini.entries(section)) {
            const QString problem = TaughtAreaProblem(coordinates);
            if (!problem.isEmpty()) {
                problems << DefinitionProblemText(file, ini.lineOf(section, key), key + u' ' + problem);
            }
        }
    }
    return problems;
}
