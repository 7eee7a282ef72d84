#include "ocr/zone_decoder.h"

#include "core/look_alike_characters.h"
#include "ocr/icao_countries.h"
#include "ocr/zone_lines.h"

#include <QDate>
#include <algorithm>
#include <vector>

namespace {

const QChar kFiller = QLatin1Char('<');

bool IsDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}
bool IsUpper(QChar c) {
    return c >= QLatin1Char('A') && c <= QLatin1Char('Z');
}
bool InAlphabet(QChar c) {
    return IsDigit(c) || IsUpper(c) || c == kFiller;
}

// What a place may hold: a letter or filler, a digit or filler, anything, a name's letter, a country
// code's letter, the sex.
enum Kind : char { Letter = 'A', Digit = 'D', Any = 'X', Name = 'N', Country = 'C', Sex = 'S' };

struct Span {
    int line = 0;
    int start = 0;
    int length = 0;
};

struct Place {
    int line = 0;
    int at = 0;
};

struct CheckedField {
    Span field;
    Place check;
    bool date = false;
    // A document number whose check place holds a filler continues in the optional data.
    bool number = false;
};

struct Layout {
    QStringList kinds; // one kind per place, one text per line
    std::vector<CheckedField> checked;
    std::vector<Span> composite;
    Place compositeCheck{-1, -1};
    std::vector<Span> unchecked; // parts of the composite that have no check digit of their own
    Span name;
    Span givenNames{-1, 0, 0}; // where the given names have a field of their own
    std::vector<Span> countries;
    Place sex;
};

QString Rep(char kind, int n) {
    return QString(n, QLatin1Char(kind));
}

// The second line of the two-line formats; optional is the length of the data after the expiry's check.
QString TwoLineBody(int optional, bool compositeCheck) {
    return Rep(Any, 9) + Rep(Digit, 1) + Rep(Country, 3) + Rep(Digit, 7) + Rep(Sex, 1) + Rep(Digit, 7) +
           Rep(Any, optional) + (compositeCheck ? Rep(Digit, 1) : QString());
}

// The two-line formats: passports (TD3) and visas (MRV-A) of 44 places, cards (TD2) and visas (MRV-B)
// of 36; visas carry no optional data check nor composite.
Layout TwoLineLayout(ZoneFormat format) {
    const bool wide = format == ZoneFormat::Td3 || format == ZoneFormat::MrvA;
    const int nameLength = wide ? 39 : 31;
    Layout l;
    l.kinds << Rep(Letter, 2) + Rep(Country, 3) + Rep(Name, nameLength);
    l.name = {0, 5, nameLength};
    l.countries = {{0, 2, 3}, {1, 10, 3}};
    l.sex = {1, 20};
    l.checked = {{{1, 0, 9}, {1, 9}, false, true},
                 {{1, 13, 6}, {1, 19}, true, false},
                 {{1, 21, 6}, {1, 27}, true, false}};
    switch (format) {
    case ZoneFormat::Td3:
        l.kinds << TwoLineBody(14, false) + Rep(Digit, 2);
        l.checked.push_back({{1, 28, 14}, {1, 42}, false, false});
        l.composite = {{1, 0, 10}, {1, 13, 7}, {1, 21, 22}};
        l.compositeCheck = {1, 43};
        break;
    case ZoneFormat::Td2:
        l.kinds << TwoLineBody(7, true);
        l.composite = {{1, 0, 10}, {1, 13, 7}, {1, 21, 14}};
        l.compositeCheck = {1, 35};
        l.unchecked = {{1, 28, 7}};
        break;
    default:
        l.kinds << TwoLineBody(wide ? 16 : 8, false);
        break;
    }
    return l;
}

Layout Td1Layout() {
    Layout l;
    l.kinds << Rep(Letter, 2) + Rep(Country, 3) + Rep(Any, 9) + Rep(Digit, 1) + Rep(Any, 15);
    l.kinds << Rep(Digit, 7) + Rep(Sex, 1) + Rep(Digit, 7) + Rep(Country, 3) + Rep(Any, 11) + Rep(Digit, 1);
    l.kinds << Rep(Name, 30);
    l.name = {2, 0, 30};
    l.countries = {{0, 2, 3}, {1, 15, 3}};
    l.sex = {1, 7};
    l.checked = {{{0, 5, 9}, {0, 14}, false, true},
                 {{1, 0, 6}, {1, 6}, true, false},
                 {{1, 8, 6}, {1, 14}, true, false}};
    l.composite = {{0, 5, 25}, {1, 0, 7}, {1, 8, 7}, {1, 18, 11}};
    l.compositeCheck = {1, 29};
    l.unchecked = {{0, 15, 15}, {1, 18, 11}};
    return l;
}

// Surname and issuing office; number (year and month of issue, department, serial), given names,
// birth date, sex, and a check digit over both lines.
Layout FrenchIdLayout() {
    Layout l;
    l.kinds << Rep(Letter, 2) + Rep(Country, 3) + Rep(Name, 25) + Rep(Any, 6);
    l.kinds << Rep(Digit, 4) + Rep(Any, 3) + Rep(Digit, 6) + Rep(Name, 14) + Rep(Digit, 7) + Rep(Sex, 1) +
                   Rep(Digit, 1);
    l.name = {0, 5, 25};
    l.givenNames = {1, 13, 14};
    l.countries = {{0, 2, 3}};
    l.sex = {1, 34};
    l.checked = {{{1, 0, 12}, {1, 12}, false, true}, {{1, 27, 6}, {1, 33}, true, false}};
    l.composite = {{0, 0, 36}, {1, 0, 35}};
    l.compositeCheck = {1, 35};
    l.unchecked = {{0, 30, 6}};
    return l;
}

Layout LayoutOf(ZoneFormat format) {
    switch (format) {
    case ZoneFormat::Td3:
    case ZoneFormat::MrvA:
    case ZoneFormat::Td2:
    case ZoneFormat::MrvB:
        return TwoLineLayout(format);
    case ZoneFormat::Td1:
        return Td1Layout();
    case ZoneFormat::FrenchId:
        return FrenchIdLayout();
    case ZoneFormat::Unknown:
        break;
    }
    return {};
}

// In a zone's digit places an "A" is a "4" as well: the decoder tries it against the check digits.
QChar AsDigit(QChar c) {
    return c == QLatin1Char('A') ? QLatin1Char('4') : DigitForLetter(c);
}

// The character's usual twin in the other class (a letter for a digit and back); "7" is read for "Z".
QChar Twin(QChar c) {
    if (c == QLatin1Char('7'))
        return QLatin1Char('Z');
    const QChar d = AsDigit(c);
    return d != c ? d : LetterForDigit(c);
}

// Rarer misreadings of the zone typeface, likeliest first.
QString RareLookAlikes(QChar c) {
    switch (c.unicode()) {
    case '0':
        return QStringLiteral("8969");
    case '1':
        return QStringLiteral("749");
    case '2':
        return QStringLiteral("7");
    case '3':
        return QStringLiteral("89");
    case '4':
        return QStringLiteral("1");
    case '5':
        return QStringLiteral("6");
    case '6':
        return QStringLiteral("58");
    case '7':
        return QStringLiteral("12");
    case '8':
        return QStringLiteral("0369");
    case '9':
        return QStringLiteral("08");
    case 'O':
        return QStringLiteral("9DQ");
    case 'D':
        return QStringLiteral("0O");
    case 'S':
        return QStringLiteral("9");
    case 'E':
        return QStringLiteral("F");
    case 'F':
        return QStringLiteral("E");
    case 'C':
        return QStringLiteral("G");
    case 'M':
        return QStringLiteral("N");
    case 'N':
        return QStringLiteral("M");
    case 'H':
        return QStringLiteral("N");
    default:
        return {};
    }
}

bool Allowed(QChar c, char kind) {
    if (kind == Digit)
        return IsDigit(c);
    return IsDigit(c) || IsUpper(c);
}

struct Alternative {
    QChar ch;
    int cost;
};

// Cost 1: what the second reading saw there; 2: the twin; 4 on: the rarer look-alikes in their order; 8: any
// digit for a digit place that holds a letter with no look-alike digit.
std::vector<Alternative> AlternativesOf(QChar c, char kind, QChar second) {
    std::vector<Alternative> out;
    auto add = [&](QChar a, int cost) {
        if (a == c || !Allowed(a, kind))
            return;
        if (std::any_of(out.begin(), out.end(), [&](const Alternative& x) { return x.ch == a; }))
            return;
        out.push_back({a, cost});
    };
    if (InAlphabet(second) && second != kFiller)
        add(second, 1);
    add(Twin(c), 2);
    const QString rare = RareLookAlikes(c);
    for (int i = 0; i < rare.size(); ++i)
        add(rare[i], 4 + i);
    if (kind == Digit && !IsDigit(c) && out.empty())
        for (char d = '0'; d <= '9'; ++d)
            add(QLatin1Char(d), 8);
    return out;
}

bool ValidZoneDate(const QString& yymmdd) {
    if (yymmdd == QString(6, kFiller))
        return true;
    if (!std::all_of(yymmdd.begin(), yymmdd.end(), IsDigit))
        return false;
    const int yy = yymmdd.left(2).toInt();
    const int mm = yymmdd.mid(2, 2).toInt();
    const int dd = yymmdd.mid(4, 2).toInt();
    // A birth date that does not exist in one century (29 February) may in the other.
    return QDate(2000 + yy, mm, dd).isValid() || QDate(1900 + yy, mm, dd).isValid();
}

// Field and check digit as one text; its last place is the check digit.
bool Passes(const QString& fieldAndCheck, bool date) {
    const QString field = fieldAndCheck.left(fieldAndCheck.size() - 1);
    const QChar check = fieldAndCheck.back();
    if (date && !ValidZoneDate(field))
        return false;
    if (check == kFiller)
        return field.count(kFiller) == field.size();
    if (!std::all_of(field.begin(), field.end(), InAlphabet))
        return false;
    return ZoneCheckDigit(field) == check;
}

struct Candidate {
    QString text; // field and check digit
    int changes = 0;
    int cost = 0;
};

// Where a document number's letters end: the letters before its first digit are its country's series
// letters; after the first digit a letter with a look-alike digit may be that digit.
int LeadingLetters(const QString& read) {
    int i = 0;
    while (i + 1 < read.size() && !IsDigit(read[i]))
        ++i;
    return i;
}

// The document number with every letter after its series letters turned into its look-alike digit:
// "XP827T6O2" becomes "XP8271602", "099991OO1" becomes "099991001".
QString DigitsAfterSeries(QString read) {
    for (int i = LeadingLetters(read); i + 1 < read.size(); ++i)
        if (IsUpper(read[i]))
            read[i] = AsDigit(read[i]);
    return read;
}

// The document number with every "O" as the digit 0. Issuers leave the letter O out of their numbers
// (it cannot be told from 0), while 0 is common; and an "O" at places weighted 7 and 3 passes the same check
// digit as two zeros.
QString OAsZero(QString read) {
    return read.replace(QLatin1Char('O'), QLatin1Char('0'));
}

// What a document number read with letters among its digits most likely is, likeliest first.
QStringList DigitReadings(const QString& read, bool mixedNumber) {
    QStringList readings;
    const QString series = mixedNumber ? read : DigitsAfterSeries(read);
    for (const QString& reading : {OAsZero(series), series})
        if (reading != read && !readings.contains(reading))
            readings << reading;
    return readings;
}

// Issuers whose document numbers mix letters into their digits ("C01X00T47", "XN01BC024", "12AB34567").
bool NumbersMixLetters(const QString& issuer) {
    return issuer == QLatin1String("D<<") || issuer == QLatin1String("NLD") || issuer == QLatin1String("FRA");
}

// The readings of one checked field that pass its check digit, likeliest first: the field as read when it
// passes; else single look-alike changes and pairs of twins (or second readings), by their cost. Letters and
// digits swapped with their twins are the zone model's commonest slips, so two of them (cost 3) come before a
// single rarer misreading. Empty when none passes. A document number that passes as read but also with the
// letters among its digits turned into their look-alike digits takes the digits first, unless its issuer
// mixes letters into numbers (an "O" is taken as 0 whatever the issuer): an "O" at two places weighted 7 and
// 3, or a "T" and an "O" weighted 1 and 3, change the check digit by a multiple of ten, so such a misreading
// passes.
std::vector<Candidate> PassingReadings(const QString& read, const QString& kinds, const QString& second,
                                       bool date, bool number = false, bool mixedNumber = true) {
    const QStringList digitReadings = number ? DigitReadings(read, mixedNumber) : QStringList();
    if (Passes(read, date)) {
        for (const QString& digits : digitReadings)
            if (Passes(digits, date))
                return {{digits, 1, 1}, {read, 0, 0}};
        return {{read, 0, 0}};
    }
    std::vector<std::vector<Alternative>> alternatives;
    for (int i = 0; i < read.size(); ++i)
        alternatives.push_back(
            AlternativesOf(read[i], kinds[i].toLatin1(), i < second.size() ? second[i] : QChar()));
    std::vector<Candidate> found;
    for (const QString& digits : number ? DigitReadings(read, false) : QStringList())
        if (Passes(digits, date)) {
            found.push_back({digits, 1, 1});
            break;
        }
    for (int i = 0; i < read.size(); ++i)
        for (const Alternative& a : alternatives[static_cast<std::size_t>(i)]) {
            QString text = read;
            text[i] = a.ch;
            if (Passes(text, date))
                found.push_back({text, 1, a.cost});
            for (int j = i + 1; j < read.size() && a.cost <= 2; ++j)
                for (const Alternative& b : alternatives[static_cast<std::size_t>(j)]) {
                    if (b.cost > 2)
                        continue;
                    QString pair = text;
                    pair[j] = b.ch;
                    if (Passes(pair, date))
                        found.push_back({pair, 2, a.cost + b.cost - 1});
                }
        }
    std::stable_sort(found.begin(), found.end(), [](const Candidate& a, const Candidate& b) {
        return a.cost != b.cost ? a.cost < b.cost : a.changes < b.changes;
    });
    if (found.size() > 40)
        found.resize(40);
    return found;
}

QString Cut(const QStringList& lines, const Span& s) {
    return lines[s.line].mid(s.start, s.length);
}

void Put(QStringList& lines, const Span& s, const QString& text) {
    lines[s.line].replace(s.start, s.length, text);
}

bool CompositeHolds(const QStringList& lines, const Layout& l) {
    if (l.compositeCheck.line < 0)
        return true;
    QString text;
    for (const Span& s : l.composite)
        text += Cut(lines, s);
    return ZoneCheckDigit(text) == lines[l.compositeCheck.line][l.compositeCheck.at];
}

QChar AsSex(QChar c) {
    switch (c.unicode()) {
    case 'M':
    case 'F':
    case 'X':
    case '<':
        return c;
    case 'N':
    case 'H':
    case 'W':
        return QLatin1Char('M');
    case 'P':
    case 'E':
    case 'R':
    case 'T':
        return QLatin1Char('F');
    case 'K':
    case 'Y':
        return QLatin1Char('X');
    default:
        return kFiller;
    }
}

bool FillerLookAlike(QChar c) {
    return c == kFiller || c == QLatin1Char('K') || c == QLatin1Char('C') || c == QLatin1Char('X') ||
           c == QLatin1Char('E');
}

// A name holds single fillers between its parts and "<<" between surname and given names; a run of three
// is the padding after the last name, so only fillers follow it. Three equal filler look-alikes in a row
// ("KKK", "CCC") appear in no name, and look-alikes after the first filler of the trailing run are padding.
QString CleanName(QString name) {
    for (int i = 0; i + 2 < name.size(); ++i) {
        const QChar c = name[i];
        if (c != kFiller && FillerLookAlike(c) && name[i + 1] == c && name[i + 2] == c) {
            int j = i;
            while (j < name.size() && name[j] == c)
                name[j++] = kFiller;
        }
    }
    const int run = static_cast<int>(name.indexOf(QStringLiteral("<<<")));
    if (run >= 0)
        for (int i = run; i < name.size(); ++i)
            name[i] = kFiller;
    int start = static_cast<int>(name.size());
    while (start > 0 && FillerLookAlike(name[start - 1]))
        --start;
    const int firstFiller = static_cast<int>(name.indexOf(kFiller, start));
    if (firstFiller >= 0)
        for (int i = firstFiller; i < name.size(); ++i)
            name[i] = kFiller;
    return name;
}

void FixPlaces(QStringList& lines, const Layout& l, const QStringList& second) {
    for (int r = 0; r < lines.size(); ++r) {
        QString& line = lines[r];
        const QString& kinds = l.kinds[r];
        const QString other = r < second.size() ? second[r] : QString();
        for (int i = 0; i < line.size(); ++i) {
            const char kind = kinds[i].toLatin1();
            const QChar c = line[i];
            if (c == kFiller && kind != Sex)
                continue;
            switch (kind) {
            case Digit:
                line[i] = AsDigit(c);
                break;
            case Letter:
            case Name:
            case Country:
                if (IsDigit(c)) {
                    const QChar seen = i < other.size() ? other[i] : QChar();
                    line[i] = IsUpper(seen) ? seen : LetterForDigit(c);
                }
                break;
            case Sex:
                line[i] = AsSex(c);
                break;
            default:
                break;
            }
        }
    }
}

QString KindsOf(const Layout& l, const Span& s) {
    return l.kinds[s.line].mid(s.start, s.length);
}

Span WithCheck(const CheckedField& f) {
    return {f.field.line, f.field.start, f.field.length + 1};
}

// Every reading of each checked field (with its check digit) that passes its check, best first; the field
// as read when none does, or when it is a number that continues in the optional data.
std::vector<std::vector<Candidate>> CheckedFieldOptions(const QStringList& lines, const Layout& l,
                                                        const QStringList& second) {
    const bool mixedNumbers = !l.countries.empty() && NumbersMixLetters(Cut(lines, l.countries[0]));
    std::vector<std::vector<Candidate>> options;
    for (const CheckedField& f : l.checked) {
        const Span whole = WithCheck(f);
        const QString read = Cut(lines, whole);
        if (f.number && read.back() == kFiller) {
            options.push_back({{read, 0, 0}});
            continue;
        }
        const QString other =
            whole.line < second.size() ? second[whole.line].mid(whole.start, whole.length) : QString();
        QString kinds = KindsOf(l, f.field) + QLatin1Char(Digit);
        std::vector<Candidate> passing = PassingReadings(read, kinds, other, f.date, f.number, mixedNumbers);
        if (passing.empty())
            passing.push_back({read, 0, 0});
        options.push_back(std::move(passing));
    }
    return options;
}

void ApplyChoice(QStringList& lines, const Layout& l, const std::vector<std::vector<Candidate>>& options,
                 const std::vector<std::size_t>& choice) {
    for (std::size_t k = 0; k < l.checked.size(); ++k)
        Put(lines, WithCheck(l.checked[k]), options[k][choice[k]].text);
}

// Equally good mends of one field: the composite check digit decides. True when one makes it hold; the
// lines then hold that mend.
bool CompositeDecides(QStringList& lines, const Layout& l, const std::vector<std::vector<Candidate>>& options,
                      const std::vector<std::size_t>& choice) {
    for (std::size_t k = 0; k < options.size(); ++k)
        for (std::size_t o = 1; o < options[k].size(); ++o) {
            std::vector<std::size_t> c = choice;
            c[k] = o;
            ApplyChoice(lines, l, options, c);
            if (CompositeHolds(lines, l))
                return true;
        }
    return false;
}

bool FieldsHoldTheirChecks(const QStringList& lines, const Layout& l) {
    return std::all_of(l.checked.begin(), l.checked.end(), [&](const CheckedField& f) {
        return Passes(Cut(lines, WithCheck(f)), f.date) ||
               (f.number && lines[f.check.line][f.check.at] == kFiller);
    });
}

// The optional data, which has no check digit of its own, takes one look-alike change that makes the
// composite hold, cheap changes first; the lines are left as they were when none does.
void MendUncheckedData(QStringList& lines, const Layout& l, const QStringList& second) {
    for (int maxCost : {2, 8})
        for (const Span& s : l.unchecked)
            for (int i = s.start; i < s.start + s.length; ++i) {
                const QChar original = lines[s.line][i];
                const QChar seen =
                    s.line < second.size() && i < second[s.line].size() ? second[s.line][i] : QChar();
                for (const Alternative& a : AlternativesOf(original, Any, seen)) {
                    if (a.cost > maxCost || original == kFiller)
                        continue;
                    lines[s.line][i] = a.ch;
                    if (CompositeHolds(lines, l))
                        return;
                }
                lines[s.line][i] = original;
            }
}

void MendChecks(QStringList& lines, const Layout& l, const QStringList& second) {
    const std::vector<std::vector<Candidate>> options = CheckedFieldOptions(lines, l, second);
    const std::vector<std::size_t> choice(l.checked.size(), 0);
    ApplyChoice(lines, l, options, choice);
    if (CompositeHolds(lines, l) || CompositeDecides(lines, l, options, choice))
        return;
    ApplyChoice(lines, l, options, choice);
    if (FieldsHoldTheirChecks(lines, l))
        MendUncheckedData(lines, l, second);
}

} // namespace

ZoneFormat ZoneFormatOf(const QStringList& lines) {
    if (lines.isEmpty())
        return ZoneFormat::Unknown;
    const qsizetype length = lines[0].size();
    if (!std::all_of(lines.begin(), lines.end(), [&](const QString& l) { return l.size() == length; }))
        return ZoneFormat::Unknown;
    const bool visa = lines[0].startsWith(QLatin1Char('V'));
    if (lines.size() == 3 && length == 30)
        return ZoneFormat::Td1;
    if (lines.size() == 2 && length == 36 && lines[0].startsWith(QLatin1String("IDFRA")))
        return ZoneFormat::FrenchId;
    if (lines.size() == 2 && length == 36)
        return visa ? ZoneFormat::MrvB : ZoneFormat::Td2;
    if (lines.size() == 2 && length == 44)
        return visa ? ZoneFormat::MrvA : ZoneFormat::Td3;
    return ZoneFormat::Unknown;
}

int SnapZoneLength(int lineCount, int widthInPlaces) {
    if (lineCount >= 3)
        return 30;
    return std::abs(widthInPlaces - 36) < std::abs(widthInPlaces - 44) ? 36 : 44;
}

QString NormaliseZoneText(const QString& input) {
    // Blanks before a zone line are the page's margin, blanks after it are fillers the engine lost.
    qsizetype lead = 0;
    while (lead < input.size() && input[lead].isSpace())
        ++lead;
    const QString text = input.mid(lead);
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        switch (c.unicode()) {
        case 0x0130: // İ
        case 0x0131: // ı
            out += QLatin1Char('I');
            continue;
        case 0x00C7: // Ç
            out += QLatin1Char('C');
            continue;
        case 0x00D6: // Ö
            out += QLatin1Char('O');
            continue;
        case 0x00DC: // Ü
            out += QLatin1Char('U');
            continue;
        case 0x015E: // Ş
            out += QLatin1Char('S');
            continue;
        case 0x011E: // Ğ
            out += QLatin1Char('G');
            continue;
        case 0x00AB: // «
            out += QStringLiteral("<<");
            continue;
        default:
            break;
        }
        if (c.isSpace()) {
            // A blank between two characters of a name or number is a gap of the engine's, not a filler.
            const bool lone = i > 0 && i + 1 < text.size() && !text[i - 1].isSpace() &&
                              !text[i + 1].isSpace() && text[i - 1] != kFiller && text[i + 1] != kFiller &&
                              text[i - 1] != QChar(0x00AB) && text[i + 1] != QChar(0x00AB);
            if (!lone)
                out += kFiller;
            continue;
        }
        const QChar upper = c.toUpper();
        out += InAlphabet(upper) ? upper : kFiller;
    }
    return out;
}

QString SnapZoneLine(QString text, int length) {
    auto longestRun = [&]() {
        int bestStart = -1, bestLength = 0;
        for (int i = 0; i < text.size();) {
            int j = i;
            while (j < text.size() && text[j] == kFiller)
                ++j;
            if (j - i > bestLength) {
                bestLength = j - i;
                bestStart = i;
            }
            i = j == i ? i + 1 : j;
        }
        return bestStart;
    };
    while (text.size() < length) {
        // Without a run of padding the lost fillers are the line's last places, unless it ends in a check
        // digit.
        const int at = longestRun();
        int run = 0;
        while (at >= 0 && at + run < text.size() && text[at + run] == kFiller)
            ++run;
        const bool atEnd = at < 0 || (run < 3 && !IsDigit(text.back()));
        text.insert(atEnd ? text.size() : at, kFiller);
    }
    while (text.size() > length) {
        const int at = longestRun();
        if (at < 0) {
            text.truncate(length);
            break;
        }
        text.remove(at, 1);
    }
    return text;
}

// A code that is still no known one and differs in one place from the zone's other, known code takes that
// one: the holder's nationality is mostly the issuing state.
void TakeTheOtherCountryCode(QStringList& lines, const Layout& l) {
    if (l.countries.size() != 2)
        return;
    for (std::size_t i = 0; i < 2; ++i) {
        const QString code = Cut(lines, l.countries[i]);
        const QString other = Cut(lines, l.countries[1 - i]);
        int differences = 0;
        for (qsizetype at = 0; at < code.size() && at < other.size(); ++at)
            differences += code[at] != other[at];
        if (!IsIcaoCountryCode(code) && IsIcaoCountryCode(other) && differences == 1)
            Put(lines, l.countries[i], other);
    }
}

QStringList DecodeZone(const QStringList& input, const QStringList& second) {
    const ZoneFormat format = ZoneFormatOf(input);
    if (format == ZoneFormat::Unknown)
        return input;
    const Layout l = LayoutOf(format);
    QStringList lines = input;
    FixPlaces(lines, l, second);
    Put(lines, l.name, CleanName(Cut(lines, l.name)));
    if (l.givenNames.line >= 0)
        Put(lines, l.givenNames, CleanName(Cut(lines, l.givenNames)));
    for (const Span& s : l.countries)
        Put(lines, s, MendIcaoCountryCode(Cut(lines, s)));
    TakeTheOtherCountryCode(lines, l);
    MendChecks(lines, l, second);
    return lines;
}

QString MendCheckedField(const QString& fieldAndCheck, bool date, bool documentNumber,
                         const QString& issuer) {
    if (fieldAndCheck.size() < 2)
        return {};
    QString read = fieldAndCheck;
    const int length = static_cast<int>(read.size());
    const QString kinds = date ? Rep(Digit, length) : Rep(Any, length - 1) + Rep(Digit, 1);
    for (int i = 0; i < read.size(); ++i)
        if (kinds[i] == QLatin1Char(Digit) && read[i] != kFiller)
            read[i] = AsDigit(read[i]);
    std::vector<Candidate> passing =
        PassingReadings(read, kinds, {}, date, documentNumber, NumbersMixLetters(issuer));
    // Only the commonest slips, letters and digits taken for their twins: with the rarer look-alikes some
    // change nearly always passes by chance. Two equally likely mends leave the field as read.
    std::erase_if(passing, [](const Candidate& c) { return c.cost > 3; });
    if (passing.empty() || (passing.size() > 1 && passing[1].cost == passing[0].cost))
        return {};
    return passing.front().text;
}

int ZoneCheckCount(const QStringList& lines) {
    const ZoneFormat format = ZoneFormatOf(lines);
    if (format == ZoneFormat::Unknown)
        return 0;
    const Layout l = LayoutOf(format);
    return static_cast<int>(l.checked.size()) + (l.compositeCheck.line >= 0);
}

QStringList ZonePlaceKinds(const QStringList& lines) {
    const ZoneFormat format = ZoneFormatOf(lines);
    return format == ZoneFormat::Unknown ? QStringList() : LayoutOf(format).kinds;
}

int ZoneChecksHeld(const QStringList& input) {
    const ZoneFormat format = ZoneFormatOf(input);
    if (format == ZoneFormat::Unknown)
        return 0;
    const Layout l = LayoutOf(format);
    QStringList lines = input;
    FixPlaces(lines, l, {});
    int held = 0;
    for (const CheckedField& f : l.checked) {
        const QString text = Cut(lines, f.field) + lines[f.check.line][f.check.at];
        held += Passes(text, f.date);
    }
    return held + (l.compositeCheck.line >= 0 && CompositeHolds(lines, l));
}
