/*
 * Guesses "M" or "F" from a first name with two fixed key lists. Each word of the name, split on
 * spaces, is tested against every key of one list as a case-sensitive prefix. The male list is
 * tested over the whole name before the female list, so a name that matches both, such as "ALİ
 * ESRA", gives "M". Lowercase or mixed-case names match nothing and give no guess.
 */
#include "reading/gender_keys.h"

#include <QStringList>

namespace {

// Some keys are word beginnings rather than whole names ("MUSTA", "BAR", "ER", "KAZ"), so "ERKAN"
// and "MUSTAFA" both match.
const QStringList& MaleKeys() {
    static const QStringList keys = {
        QStringLiteral("KEMAL"),  QStringLiteral("ALİ"),    QStringLiteral("MERT"),   QStringLiteral("OSMAN"),
        QStringLiteral("MEHMET"), QStringLiteral("KADİR"),  QStringLiteral("HAKAN"),  QStringLiteral("AHMET"),
        QStringLiteral("VELİ"),   QStringLiteral("HASAN"),  QStringLiteral("ATAKAN"), QStringLiteral("ŞABAN"),
        QStringLiteral("ABDUL"),  QStringLiteral("CEM"),    QStringLiteral("MUSTA"),  QStringLiteral("BAR"),
        QStringLiteral("ER"),     QStringLiteral("CÜNEYT"), QStringLiteral("LEVENT"), QStringLiteral("FARUK"),
        QStringLiteral("FATİH"),  QStringLiteral("HALİL"),  QStringLiteral("KAZ"),    QStringLiteral("METE"),
        QStringLiteral("MURAT"),  QStringLiteral("NİHAT"),  QStringLiteral("AYKUT"),  QStringLiteral("ONUR"),
    };
    return keys;
}

const QStringList& FemaleKeys() {
    static const QStringList keys = {
        QStringLiteral("AYŞE"),   QStringLiteral("CANAN"),  QStringLiteral("BERNA"),
        QStringLiteral("DENİZ"),  QStringLiteral("HATİCE"), QStringLiteral("SERAP"),
        QStringLiteral("ZEYNEP"), QStringLiteral("SULTAN"), QStringLiteral("HÜLYA"),
        QStringLiteral("DİLEK"),  QStringLiteral("ELİF"),   QStringLiteral("YASEMİN"),
        QStringLiteral("İREM"),   QStringLiteral("FİLİZ"),  QStringLiteral("ESRA"),
        QStringLiteral("YAĞMUR"), QStringLiteral("RAHİME"), QStringLiteral("EMİNE"),
        QStringLiteral("ÖZLEM"),
    };
    return keys;
}

// A key is the beginning of a name: "ER" begins "ERKAN" but stands inside "MERVE" and "BERNA" too.
bool ContainsAny(const QString& text, const QStringList& keys) {
    // Splitting only on spaces keeps a hyphenated name as one word, so only its first part can
    // match.
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        for (const QString& key : keys) {
            if (word.startsWith(key, Qt::CaseSensitive)) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

std::optional<QString> GenderFromFirstName(const QString& firstName) {
    if (ContainsAny(firstName, MaleKeys())) {
        return QStringLiteral("M");
    }
    if (ContainsAny(firstName, FemaleKeys())) {
        return QStringLiteral("F");
    }
    return std::nullopt;
}
