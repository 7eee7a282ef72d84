/*
 * Turns the recognised zone of a document into a guest record by one of three paths. readPassport
 * cuts a passport's two lines at fixed positions, readZoneDocument takes the positions of the
 * zone's ICAO format, and readDefinedZone reads each field where the definitions file places it
 * for the named document. Each path writes the columns, applies the nationality-to-birthplace rule
 * and ends in reportChecks, which runs checkField on the check-digit fields, marks failing or
 * doubtful columns and passes one note to the progress sink. The zone each path read stays in a
 * member until that path reads again.
 */
#include "reading/mrz_reader.h"

#include "config/ini_file.h"
#include "config/settings.h"
#include "core/date_rules.h"
#include "core/edit_names.h"
#include "core/eexception.h"
#include "core/guest_record.h"
#include "core/kimlik_columns.h"
#include "core/nationality_birthplace.h"
#include "ocr/zone_decoder.h"
#include "reading/definition_checks.h"
#include "reading/mrz_definitions.h"
#include "reading/printed_names.h"
#include "reading/visual_zone.h"
#include "reading/zone_documents.h"

#include <algorithm>

namespace {

QString StripLeadingUnderscores(const QString& text) {
    qsizetype lead = 0;
    while (lead < text.size() && text[lead] == QLatin1Char('_')) {
        ++lead;
    }
    return text.mid(lead);
}

// The operator reads these in the status bar, so they name the fields as people call them.
QString CheckedFieldName(const QString& column) {
    if (column == columns::kDocumentNumber) {
        return QStringLiteral("Belge No");
    }
    if (column == columns::kBirthDate) {
        return QStringLiteral("Doğum Tarihi");
    }
    if (column == columns::kPersonalNumber) {
        return QStringLiteral("Kişisel No");
    }
    return QStringLiteral("Son Geçerlilik");
}

} // namespace

MrzReader::MrzReader(const Settings& settings, QString definitionsFile, ProgressSink progress)
    : settings_(settings), definitionsFile_(std::move(definitionsFile)), progress_(std::move(progress)) {}

// The separator and clock are read on each call, so a change through the setters applies to the
// next reading.
QString MrzReader::dateText(const QString& yymmdd, MrzDateKind kind) const {
    return MrzDateToText(yymmdd, kind, dateSeparator_, today_());
}

// Birth and expiry dates become day, month, year text with their own century rule; other values
// only lose their fillers, so "AB123<<<<" becomes "AB123".
QString MrzReader::fieldText(const QString& column, const QString& value) const {
    if (column == columns::kBirthDate) {
        return dateText(value, MrzDateKind::Birth);
    }
    if (column == columns::kExpiryDate) {
        return dateText(value, MrzDateKind::Expiry);
    }
    return QString(value).remove(QLatin1Char('<'));
}

void MrzReader::writeName(const QString& nameField, GuestRecord& record) {
    const MrzName name = SplitMrzName(nameField);
    record.setText(columns::kGivenNames, name.givenNames);
    record.setText(columns::kSurname, name.surname);
}

// Does nothing when the rule is off. Otherwise the birthplace is what BirthplaceForNationality
// gives for the record's nationality, with a lookup that reads the nationality's replacement from
// the main settings and returns the supplied fallback when none is written.
void MrzReader::applyBirthplaceRule(GuestRecord& record) const {
    if (!nationalityIntoBirthplace_) {
        return;
    }
    record.setText(columns::kBirthPlace,
                   BirthplaceForNationality(record.text(columns::kNationality),
                                            [this](const QString& nationality, const QString& fallback) {
                                                return settings_.ReadSetting(kMainSettings,
                                                                             kNationalityReplacementSection,
                                                                             nationality, fallback);
                                            }));
}

// The text is built with "." rather than the operator's separator, so the parse sees one form
// whatever the setting. A date that does not parse, or one equal to today, gives no warning.
QString MrzReader::expiryWarning(const QString& yymmdd) const {
    const QDate expiry =
        ParseShortDate(MrzDateToText(yymmdd, MrzDateKind::Expiry, QStringLiteral("."), today_())).date();
    return expiry.isValid() && expiry < today_() ? QStringLiteral("Belgenin süresi dolmuş") : QString();
}

// The outcome is chosen in order: a mended reading, then a printed value that passes, then
// failure. When the zone passes, a differing printed value that is not a date only warns. An
// expiry date from any passing source is then tested for having passed.
MrzReader::CheckResult MrzReader::checkField(const FieldCheck& check, const Words& words,
                                             bool mendLookAlikes) const {
    CheckResult found;
    const MrzCheck result = CheckMrzField(check.line, check.first, check.last, check.documentNumber);
    // A field the line does not reach, or a document number whose check position holds "<", gets
    // an empty result: nothing is replaced, failed or warned.
    if (result == MrzCheck::NotChecked) {
        return found;
    }
    const QString zoneValue = MrzRange(check.line, check.first, check.last);
    // The 0-based index last is the position right after the field; it lies inside the line
    // because CheckMrzField did not return NotChecked.
    const QChar checkDigit = check.line[check.last];
    const bool date = check.column == columns::kBirthDate || check.column == columns::kExpiryDate;
    const std::optional<QString> printed = PrintedValuePassing(words, zoneValue, checkDigit, date);
    // Mending is tried only when the check fails and the page offers no passing value. Its range
    // runs to last + 1, so the text includes the check digit, which chopped(1) drops again.
    const QString mended =
        result == MrzCheck::Fails && !printed && mendLookAlikes
            ? MendCheckedField(MrzRange(check.line, check.first, check.last + 1), date, check.documentNumber)
            : QString();
    if (!mended.isEmpty()) {
        // One or two look-alikes read for the printed symbols; the check digit tells which.
        found.replacement = fieldText(check.column, mended.chopped(1));
    } else if (result == MrzCheck::Fails && printed) {
        // The printed field passes the zone's check digit where the zone's own reading does not.
        found.replacement = fieldText(check.column, *printed);
    } else if (result == MrzCheck::Fails) {
        found.failed = true;
    } else if (printed && *printed != zoneValue && !date) {
        // Both pass and they differ. Dates are left out: an issue date printed beside the expiry
        // date may pass the same check digit.
        found.warning = CheckedFieldName(check.column) + QStringLiteral(" sayfada farklı basılmış");
    }
    // A failed field with neither a printed nor a mended value is never tested for expiry. The
    // source is the mended text, then the printed one when the zone failed, else the zone's own.
    if (check.column == columns::kExpiryDate && (result == MrzCheck::Holds || printed || !mended.isEmpty())) {
        const QString yymmdd = !mended.isEmpty()           ? mended.chopped(1)
                               : result == MrzCheck::Fails ? *printed
                                                           : zoneValue;
        if (const QString expired = expiryWarning(yymmdd); !expired.isEmpty()) {
            found.warning = expired;
        }
    }
    return found;
}

QString MrzReader::reportChecks(const std::vector<FieldCheck>& checks, const Words& words,
                                GuestRecord& record, bool mendLookAlikes) const {
    // Names are compared before the field checks. All failure marks go onto the record before the
    // warnings. The note lists the failing fields first, then name warnings, then field warnings.
    // The sink hears only a non-empty note, but the note is returned either way.
    QStringList failed;
    QStringList names;
    QStringList notes;
    QList<std::pair<QString, QString>> warned;
    // A site's own ranges may not hold a name as the zone's standard places it: its names are left alone.
    for (const QString& column :
         mendLookAlikes ? QStringList{columns::kSurname, columns::kGivenNames} : QStringList{}) {
        // The column takes the comparison's text whatever the match; only a Different match adds a
        // warning.
        const PrintedName printed = CompareWithPrintedName(record.text(column), words);
        record.setText(column, printed.text);
        if (printed.match == PrintedNameMatch::Different) {
            const QString warning =
                (column == columns::kSurname ? QStringLiteral("Soyadı") : QStringLiteral("Adı")) +
                QStringLiteral(" sayfada farklı basılmış");
            warned.append({column, warning});
            notes << warning;
        }
    }
    for (const FieldCheck& check : checks) {
        const CheckResult result = checkField(check, words, mendLookAlikes);
        if (!result.replacement.isEmpty()) {
            record.setText(check.column, result.replacement);
        }
        if (result.failed) {
            failed << check.column;
            names << CheckedFieldName(check.column);
        }
        if (!result.warning.isEmpty()) {
            warned.append({check.column, result.warning});
            notes << result.warning;
        }
    }
    // checkField gives no warning to a column it failed, so these two loops never mark the same
    // column.
    for (const QString& column : failed) {
        record.markFailed(column, kCheckDigitFails);
    }
    for (const auto& [column, warning] : warned) {
        record.markFailed(column, warning);
    }
    if (!failed.isEmpty()) {
        notes.prepend(QStringLiteral("Kontrol hanesi tutmayan alanlar: ") + names.join(QStringLiteral(", ")));
    }
    const QString note = notes.join(QStringLiteral("; "));
    if (!note.isEmpty() && progress_) {
        progress_(note);
    }
    return note;
}

std::optional<PassportZone> MrzReader::findPassport(const Words& words) {
    const auto found = std::find_if(words.begin(), words.end(), [](const Word& word) {
        return word.text.contains(QStringLiteral("<<<<<"));
    });
    if (found == words.end() || !found->text.startsWith(QLatin1Char('P'))) {
        return std::nullopt;
    }
    return PassportZone{found->text, std::next(found) != words.end() ? std::next(found)->text : QString()};
}

QString MrzReader::readPassport(const PassportZone& zone, const Words& words, GuestRecord& record) {
    QString line1 = zone[0];
    QString line2 = zone[1];
    // Blanks inside a recognised line would shift every fixed position used below.
    line1.remove(QLatin1Char(' '));
    line2.remove(QLatin1Char(' '));
    passportLines_ = {line1, line2};

    // Positions 6 to 49 hold the name. When that text begins with "P<", its first five characters
    // are dropped, the length of "P<" followed by a three-letter state.
    QString name = MrzRange(line1, 6, 49);
    if (name.startsWith(QStringLiteral("P<"))) {
        name = name.mid(5);
    }
    writeName(name, record);
    record.setText(columns::kDocumentNumber, CutMrzField(line2, 1, 9));
    QString nationality = CutMrzField(line2, 11, 13);
    if (nationality.isEmpty()) {
        nationality = CutMrzField(line1, 3, 5); // the issuing state
    }
    record.setText(columns::kNationality, nationality);
    record.setText(columns::kBirthDate, dateText(CutMrzField(line2, 14, 19), MrzDateKind::Birth));
    record.setText(columns::kExpiryDate, dateText(CutMrzField(line2, 22, 27), MrzDateKind::Expiry));

    // A sex letter one place off its column is common in recognised zones.
    QString sex;
    // The length test makes position 22 readable. Positions 21, 20 and 22 are tried in that order
    // and the first "M" or "F" wins, so "X" or a filler leaves the sex empty.
    if (line2.size() > 21) {
        for (const int position : {21, 20, 22}) {
            const QChar c = line2[position - 1];
            if (c == QLatin1Char('M') || c == QLatin1Char('F')) {
                sex = c;
                break;
            }
        }
    }
    record.setText(columns::kSex, sex);
    record.setText(columns::kPersonalNumber, CutMrzField(line2, 29, 42));
    record.setText(columns::kDocumentType, kPassportDocument);
    applyBirthplaceRule(record);
    return reportChecks({{columns::kDocumentNumber, line2, 1, 9, true},
                         {columns::kBirthDate, line2, 14, 19, false},
                         {columns::kExpiryDate, line2, 22, 27, false},
                         {columns::kPersonalNumber, line2, 29, 42, false}},
                        words, record);
}

bool MrzReader::definitionNames(const QString& firstLine) const {
    QString error;
    // The file is read again on each call; when it cannot be loaded, no definition names the zone.
    const auto definitions = IniFile::load(settings_.resolve(definitionsFile_), &error);
    if (!definitions) {
        return false;
    }
    // A short reference such as "P<" is a document code: it may stand inside any name.
    for (const auto& [name, reference] : definitions->entries(kMrzReferenceSection)) {
        if (!reference.isEmpty() &&
            (firstLine.startsWith(reference) || (reference.size() >= 3 && firstLine.contains(reference)))) {
            return true;
        }
    }
    return false;
}

std::optional<QStringList> MrzReader::findUnnamedZone(const Words& words) const {
    const QStringList zone = FindZone(words);
    if (zone.isEmpty() || definitionNames(zone[0])) {
        return std::nullopt;
    }
    return zone;
}

QString MrzReader::zoneDocumentName(const QStringList& zone) {
    return DocumentTypeText(zone);
}

QString MrzReader::readZoneDocument(const QStringList& zone, const Words& words, GuestRecord& record) {
    const ZoneFieldPositions p = FieldPositionsOf(ZoneFormatOf(zone));
    const auto cut = [&zone](const ZonePosition& at) {
        return at.line < 1 ? QString() : CutMrzField(zone[at.line - 1], at.first, at.last);
    };
    const auto line = [&zone](const ZonePosition& at) { return zone[at.line - 1]; };
    zoneDocumentLines_ = zone;

    QString nameField = MrzRange(line(p.name), p.name.first, p.name.last);
    if (p.givenNames.line > 0) {
        // Surname and given names in fields of their own, the given names parted by "<<".
        while (nameField.endsWith(QLatin1Char('<'))) {
            nameField.chop(1);
        }
        // Example: "DOE<<<<" with given names "JOHN<<PAUL<<" becomes "DOE<<JOHN<PAUL<", so the
        // first "<<" that SplitMrzName finds is the one right after the surname.
        nameField +=
            QStringLiteral("<<") + MrzRange(line(p.givenNames), p.givenNames.first, p.givenNames.last)
                                       .replace(QStringLiteral("<<"), QStringLiteral("<"));
    }
    writeName(nameField, record);
    // A number longer than nine places goes on in the optional data, up to its check digit.
    QString number = cut(p.number);
    QString personalNumber = cut(p.personalNumber);
    const QString numberLine = line(p.number);
    // Only a TD1 number field followed by "<" takes this path. Example: optional data "12345<<<"
    // starting two places after the field gives "12345" up to the first filler. Its last digit is
    // the check digit, so "1234" is appended. The personal number then stays empty, since the
    // optional data held the number.
    if (numberLine.size() > p.number.last && numberLine[p.number.last] == QLatin1Char('<') &&
        ZoneFormatOf(zone) == ZoneFormat::Td1) {
        const QString rest = MrzRange(numberLine, p.number.last + 2, 30).section(QLatin1Char('<'), 0, 0);
        number += rest.left(rest.size() - 1);
        personalNumber.clear();
    }
    record.setText(columns::kDocumentNumber, number);
    QString nationality = cut(p.nationality);
    if (nationality.isEmpty()) {
        nationality = cut(p.issuer);
    }
    record.setText(columns::kNationality, nationality);
    record.setText(columns::kBirthDate, dateText(cut(p.birth), MrzDateKind::Birth));
    record.setText(columns::kExpiryDate,
                   p.expiry.line < 1 ? QString() : dateText(cut(p.expiry), MrzDateKind::Expiry));
    const QString sex = cut(p.sex);
    // Unlike readPassport, no neighbouring position is tried, and "X" is accepted.
    record.setText(columns::kSex,
                   sex == QLatin1String("M") || sex == QLatin1String("F") || sex == QLatin1String("X")
                       ? sex
                       : QString());
    record.setText(columns::kPersonalNumber, personalNumber);
    record.setText(columns::kDocumentType, zoneDocumentName(zone));
    applyBirthplaceRule(record);
    // The long number's check position holds "<", so CheckMrzField leaves it unchecked. Expiry is
    // checked only where placed, and the personal number only for TD3.
    std::vector<FieldCheck> checks{
        {columns::kDocumentNumber, line(p.number), p.number.first, p.number.last, true},
        {columns::kBirthDate, line(p.birth), p.birth.first, p.birth.last, false}};
    if (p.expiry.line > 0) {
        checks.push_back({columns::kExpiryDate, line(p.expiry), p.expiry.first, p.expiry.last, false});
    }
    if (ZoneFormatOf(zone) == ZoneFormat::Td3) {
        checks.push_back({columns::kPersonalNumber, line(p.personalNumber), p.personalNumber.first,
                          p.personalNumber.last, false});
    }
    return reportChecks(checks, words, record);
}

QString MrzReader::fieldRangeValue(const QString& documentName, const QString& field) const {
    return settings_.ReadSetting(definitionsFile_, MrzFieldSection(documentName), MrzFieldKey(field),
                                 kMrzFieldRangeDefault);
}

QString MrzReader::zoneLine(int number) const {
    // Lines outside the four of the zone give nothing.
    if (number < 1 || number > static_cast<int>(mrzLines_.size())) {
        return {};
    }
    return mrzLines_[static_cast<std::size_t>(number - 1)];
}

QString MrzReader::definedField(const QString& documentName, const QString& field) const {
    const QString written = fieldRangeValue(documentName, field);
    if (!ZoneFieldRangeProblem(written).isEmpty()) {
        return {}; // named by ReadMrzDocument
    }
    const MrzFieldRange range = ParseMrzFieldRange(written);
    // A line number outside 1 to 4 gives an empty line and so an empty field.
    QString text = MrzRange(zoneLine(range.line), range.first, range.last);
    // The name keeps its fillers for SplitMrzName and the birth date keeps them as read; every
    // other field loses them. As in readPassport, a name starting with "P<" loses five characters.
    if (field == kMrzNameField && text.startsWith(QStringLiteral("P<"))) {
        text = text.mid(5);
    }
    if (field != kMrzNameField && field != kMrzBirthField) {
        text.remove(QLatin1Char('<'));
    }
    return StripLeadingUnderscores(text);
}

void MrzReader::collectZoneLines(const Words& words, const QString& referenceText) {
    // All lines are cleared first, so lines the new zone does not reach are not left over from the
    // last reading.
    mrzLines_ = {};
    bool stop = false;
    for (std::size_t i = 0; i < words.size() && !stop; ++i) {
        if (!words[i].text.contains(referenceText)) {
            continue;
        }
        mrzLines_[0] = words[i].text;
        for (std::size_t k = 1; k < mrzLines_.size(); ++k) {
            if (i + k >= words.size() || !words[i + k].text.contains(QLatin1Char('<'))) {
                stop = true;
                break;
            }
            mrzLines_[k] = words[i + k].text;
        }
    }
}

QStringList MrzReader::definitionRangeProblems(const QString& documentName) const {
    QStringList problems;
    QString error;
    const auto ini = IniFile::load(settings_.resolve(definitionsFile_), &error);
    for (const QString& field : {kMrzNameField, kMrzNumberField, kMrzNationalityField, kMrzBirthField,
                                 kMrzSexField, kMrzExpiryField, kMrzIdNumberField}) {
        const QString section = MrzFieldSection(documentName);
        const QString key = MrzFieldKey(field);
        // When the file does not load, no problem is reported. An absent key is judged by the
        // default "1,10,20", the value fieldRangeValue reads in its place.
        const QString problem =
            ini ? ZoneFieldRangeProblem(ini->value(section, key).value_or(kMrzFieldRangeDefault)) : QString();
        if (!problem.isEmpty()) {
            problems << DefinitionProblemText(settings_.resolve(definitionsFile_), ini->lineOf(section, key),
                                              key + u' ' + problem);
        }
    }
    return problems;
}

std::optional<QString> MrzReader::readDefinedZone(const Words& words, const QString& pageText,
                                                  const QString& documentName, const QString& referenceText,
                                                  GuestRecord& record) {
    // The empty name is refused before anything else, even on a page with no zone.
    if (documentName.isEmpty()) {
        RaiseError(QStringLiteral("Kimlik Adı Belirlenmemiş !"));
    }
    // Without "<<<" in the page text nothing is collected or written, and the lines of the
    // previous definition stay.
    if (!pageText.contains(QStringLiteral("<<<"))) {
        return std::nullopt;
    }
    collectZoneLines(words, referenceText);
    writeName(definedField(documentName, kMrzNameField), record);
    record.setText(columns::kDocumentNumber, definedField(documentName, kMrzNumberField));
    record.setText(columns::kNationality, definedField(documentName, kMrzNationalityField));
    record.setText(columns::kBirthDate,
                   dateText(definedField(documentName, kMrzBirthField), MrzDateKind::Birth));
    record.setText(columns::kSex, definedField(documentName, kMrzSexField));
    record.setText(columns::kExpiryDate,
                   dateText(definedField(documentName, kMrzExpiryField), MrzDateKind::Expiry));
    // Read only where a definition places it: the general field default would put a piece of some
    // other line into the identity number of every document.
    QString error;
    const auto definitions = IniFile::load(settings_.resolve(definitionsFile_), &error);
    if (definitions && definitions->value(MrzFieldSection(documentName), MrzFieldKey(kMrzIdNumberField))) {
        record.setText(columns::kIdNumber, definedField(documentName, kMrzIdNumberField));
    }

    // The document type falls back to "PASAPORT". The default nationality applies only when the
    // zone gave none.
    const QString defaults = MrzDefaultsSection(documentName);
    record.setText(
        columns::kDocumentType,
        settings_.ReadSetting(definitionsFile_, defaults, QStringLiteral("BELGE TIPI"), kPassportDocument));
    if (record.text(columns::kNationality).isEmpty()) {
        record.setText(columns::kNationality,
                       settings_.ReadSetting(definitionsFile_, defaults, QStringLiteral("UYRUK"), QString()));
    }
    applyBirthplaceRule(record);

    std::vector<FieldCheck> checks;
    // Only these three fields are checked here, each from a range parsed again from the same text
    // definedField used.
    const std::pair<QString, QString> checked[] = {{columns::kDocumentNumber, kMrzNumberField},
                                                   {columns::kBirthDate, kMrzBirthField},
                                                   {columns::kExpiryDate, kMrzExpiryField}};
    for (const auto& [column, field] : checked) {
        const MrzFieldRange range = ParseMrzFieldRange(fieldRangeValue(documentName, field));
        checks.push_back(
            {column, zoneLine(range.line), range.first, range.last, column == columns::kDocumentNumber});
    }
    // A site's ranges need not end before a check digit: its fields are not mended.
    QString note = reportChecks(checks, words, record, false);
    // A field whose range could never be right is left empty; the status line says which and where.
    if (const QStringList problems = definitionRangeProblems(documentName); !problems.isEmpty()) {
        // Problems follow the check note after "; ". The sink, which may already have received the
        // check note, now gets the joined one.
        note += (note.isEmpty() ? QString() : QStringLiteral("; ")) + problems.join(QStringLiteral("; "));
        if (progress_) {
            progress_(note);
        }
    }
    return note;
}
