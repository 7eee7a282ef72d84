/*
 * Checks a name read from the document's zone against the words printed elsewhere on the page. The
 * page's words are folded into the zone's alphabet and gathered as a set. Each zone word is then
 * compared letter by letter with the printed words of its length. The look-alike counts decide
 * whether the word is kept, replaced by its printed form, or the whole name is marked Different.
 */
#include "reading/printed_names.h"

#include <QSet>
#include <QStringList>

namespace {

// Letters the zone's cell reader takes for each other in real OCR-B print.
bool ZoneLookAlikes(QChar a, QChar b) {
    static const char* const kPairs[] = {"EL", "EF", "FP", "LT", "IL", "AM", "NH", "HM"};
    for (const char* pair : kPairs) {
        const QChar x = QLatin1Char(pair[0]);
        const QChar y = QLatin1Char(pair[1]);
        if ((a == x && b == y) || (a == y && b == x)) {
            return true;
        }
    }
    return false;
}

// The zone's spelling of the letters that no accent mark makes (Æ as AE, Ø as OE, ß as SS, ...).
QString ZoneSpelling(QChar c) {
    static const std::pair<char16_t, const char*> kLetters[] = {
        {u'Æ', "AE"}, {u'æ', "AE"}, {u'Ø', "OE"}, {u'ø', "OE"}, {u'Œ', "OE"}, {u'œ', "OE"},
        {u'ß', "SS"}, {u'Þ', "TH"}, {u'þ', "TH"}, {u'Ð', "D"},  {u'ð', "D"},  {u'Đ', "D"},
        {u'đ', "D"},  {u'Ł', "L"},  {u'ł', "L"},  {u'ı', "I"},  {u'İ', "I"}};
    for (const auto& [letter, spelling] : kLetters) {
        if (c == QChar(letter)) {
            return QLatin1String(spelling);
        }
    }
    return {};
}

// A printed word in the zone's alphabet: accents dropped, letters without accents spelt as the zone
// spells them, upper case; anything but letters ends the word's letters.
QString Folded(const QString& word) {
    QString out;
    // Decomposition splits an accented letter into its base letter and marks, so "É" yields "E"
    // plus a mark that is dropped. Non-ASCII letters missing from the table become spaces.
    for (const QChar c : word.normalized(QString::NormalizationForm_KD)) {
        if (const QString spelling = ZoneSpelling(c); !spelling.isEmpty()) {
            out += spelling;
        } else if (c.isLetter() && c.unicode() < 0x80) {
            out += c.toUpper();
        } else if (!c.isMark()) {
            out += QLatin1Char(' ');
        }
    }
    return out;
}

QSet<QString> PrintedWords(const Words& words) {
    QSet<QString> printed;
    for (const Word& word : words) {
        if (word.text.contains(QLatin1Char('<')) || word.text.size() >= 30) {
            continue; // a zone line
        }
        // Folding turns digits and punctuation into spaces, so "ANNA-MARIA" adds two words.
        for (const QString& part : Folded(word.text).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            printed.insert(part);
        }
    }
    return printed;
}

struct WordDifference {
    int lookAlikes = 0;
    int others = 0;
};

// Callers pass only words of equal length, which the indexing of printed[i] relies on.
WordDifference Compare(const QString& zone, const QString& printed) {
    WordDifference d;
    for (qsizetype i = 0; i < zone.size(); ++i) {
        if (zone[i] != printed[i]) {
            ++(ZoneLookAlikes(zone[i], printed[i]) ? d.lookAlikes : d.others);
        }
    }
    return d;
}

} // namespace

PrintedName CompareWithPrintedName(const QString& zoneName, const Words& words) {
    PrintedName result{PrintedNameMatch::Same, zoneName};
    const QSet<QString> printed = PrintedWords(words);
    QStringList names = zoneName.split(QLatin1Char(' '));
    for (QString& name : names) {
        if (name.size() < 3 || printed.contains(name)) {
            continue;
        }
        QSet<QString> mends;
        bool different = false;
        for (const QString& word : printed) {
            if (word.size() != name.size()) {
                continue;
            }
            const WordDifference d = Compare(name, word);
            // Example: the six-letter zone word "MEHMEL" against printed "MEHMET" has one
            // look-alike (T, L), and 1*3 <= 6, so it is a mend. A three-letter word can never be
            // marked different here: 3/2 is 1, and no difference count is below 1.
            if (d.others == 0 && d.lookAlikes > 0 && d.lookAlikes * 3 <= name.size()) {
                mends.insert(word);
            } else if (d.others > 0 && d.others + d.lookAlikes <= 2 &&
                       d.others + d.lookAlikes < name.size() / 2) {
                different = true;
            }
        }
        // Two mending candidates leave the choice open and mark the name Different. A later mend
        // never lowers a Different set by an earlier word.
        if (mends.size() == 1) {
            name = *mends.begin();
            if (result.match == PrintedNameMatch::Same) {
                result.match = PrintedNameMatch::Mended;
            }
        } else if (different || mends.size() > 1) {
            result.match = PrintedNameMatch::Different;
        }
    }
    result.text = names.join(QLatin1Char(' '));
    return result;
}
