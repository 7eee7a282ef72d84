/*
 * Cleans up machine-readable zone lines as the text engine read them. It tests whether text looks
 * like a zone line, picks the line length, and places recognised symbols on the character grid or
 * fits plain text to that length. RepairZoneLine drives the repair: it forces each place to a
 * letter or digit by the format's Layout, then MendField tries single look-alike changes until a
 * field passes the check digit that ZoneCheckDigit computes. Two image tests stand beside this.
 * LooksLikeFiller judges the ink shape of one cell, and LevellingAngle finds the angle that levels
 * a grey image's lines.
 */
#include "ocr/zone_lines.h"

#include "core/look_alike_characters.h"
#include "ocr/ink_rows.h"
#include "ocr/zone_decoder.h"

#include <algorithm>
#include <cmath>

namespace {

bool IsFiller(QChar c) {
    // The engine may read the filler as U+00AB, so that counts as a filler too.
    return c == QLatin1Char('<') || c == QChar(0x00AB);
}
bool IsUpper(QChar c) {
    return c >= QLatin1Char('A') && c <= QLatin1Char('Z');
}
bool IsDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// What a place of a zone line may hold.
enum Kind : char { Letter = 'A', Digit = 'D', Any = 'X' };

// One character per place: A letter or filler, D digit (or filler where a field may be empty), X any.
QString Layout(int lineIndex, int lineCount, int length) {
    auto rep = [](char k, int n) { return QString(n, QLatin1Char(k)); };
    // The parts of each layout add up to its length. For 44: 9 + 1 + 3 + 7 + 1 + 7 + 14 + 1 + 1.
    // For 36: 9 + 1 + 3 + 7 + 1 + 7 + 7 + 1.
    if (length == 44) {
        if (lineIndex == 0)
            return rep('A', 44);
        return rep('X', 9) + rep('D', 1) + rep('A', 3) + rep('D', 7) + rep('A', 1) + rep('D', 7) +
               rep('X', 14) + rep('X', 1) + rep('D', 1);
    }
    if (length == 36) {
        if (lineIndex == 0)
            return rep('A', 36);
        return rep('X', 9) + rep('D', 1) + rep('A', 3) + rep('D', 7) + rep('A', 1) + rep('D', 7) +
               rep('X', 7) + rep('D', 1);
    }
    if (length == 30 && lineCount == 3) {
        if (lineIndex == 0)
            return rep('A', 5) + rep('X', 9) + rep('D', 1) + rep('X', 15);
        if (lineIndex == 1)
            return rep('D', 7) + rep('A', 1) + rep('D', 7) + rep('A', 3) + rep('X', 11) + rep('D', 1);
        return rep('A', 30);
    }
    // Any other length or line count forces nothing.
    return rep('X', length);
}

bool Checks(const QString& line, int start, int length, int checkAt) {
    return ZoneCheckDigit(line.mid(start, length)) == line[checkAt];
}

// Look-alikes to try in a field whose check digit fails.
QChar Twin(QChar c) {
    if (c == QLatin1Char('7'))
        return QLatin1Char('Z');
    const QChar d = DigitForLetter(c);
    if (d != c)
        return d;
    return LetterForDigit(c);
}

// Less common misreadings of the zone font, tried when no twin mends a field.
QString LookAlikes(QChar c) {
    switch (c.unicode()) {
    case '0':
        return QStringLiteral("89");
    case '1':
        return QStringLiteral("79");
    case '5':
        return QStringLiteral("6");
    case '6':
        return QStringLiteral("5");
    case '8':
        return QStringLiteral("0");
    case 'O':
        return QStringLiteral("9");
    case 'D':
        return QStringLiteral("0");
    case 'S':
        return QStringLiteral("9");
    default:
        return {};
    }
}

// When a field fails its check digit, one look-alike change that makes it pass is taken: the usual twin
// of each place first, then the rarer misreadings. digitsOnly keeps letters out of date fields.
void MendField(QString& line, int start, int length, int checkAt, bool digitsOnly = false) {
    // A check place that holds no digit cannot be compared, and a line too short to have one is
    // left alone.
    if (checkAt >= line.size() || !IsDigit(line[checkAt]))
        return;
    // A letter counts by its value mod 10 too, so "R" (27) passes where "7" would; a date must be digits.
    const auto passes = [&] {
        const QString field = line.mid(start, length);
        return Checks(line, start, length, checkAt) &&
               (!digitsOnly || std::all_of(field.begin(), field.end(), IsDigit));
    };
    if (passes())
        return;
    // Only one place changes at a time, and each place is put back before the next is tried. The
    // first change that passes is kept, so twins beat rarer misreadings and earlier places beat
    // later ones.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = start; i < start + length; ++i) {
            const QChar original = line[i];
            const QString candidates = pass == 0 ? QString(Twin(original)) : LookAlikes(original);
            for (QChar twin : candidates) {
                if (twin == original || (digitsOnly && !IsDigit(twin)))
                    continue;
                line[i] = twin;
                if (passes())
                    return;
            }
            line[i] = original;
        }
    }
    // A date place that holds a character with no look-alike digit at all ("R" for "7") is the one
    // unknown of its field: the check digit's weights leave exactly one digit that makes it pass.
    if (!digitsOnly)
        return;
    // With two or more non-digits, one change cannot make every place a digit, so passes() stays
    // false and each place is restored.
    for (int i = start; i < start + length; ++i) {
        if (IsDigit(line[i]))
            continue;
        const QChar original = line[i];
        for (char digit = '0'; digit <= '9'; ++digit) {
            line[i] = QLatin1Char(digit);
            if (passes())
                return;
        }
        line[i] = original;
    }
}

} // namespace

// Digits count as their value, A..Z as 10..35, and anything else (the filler included) as 0. The
// weights 7, 3, 1 repeat along the field. For "520": 5·7 + 2·3 + 0·1 = 41, so the check digit is
// '1'.
QChar ZoneCheckDigit(const QString& field) {
    static const int weights[3] = {7, 3, 1};
    int sum = 0;
    for (int i = 0; i < field.size(); ++i) {
        const QChar c = field[i];
        const int value = IsDigit(c) ? c.digitValue() : IsUpper(c) ? c.unicode() - 'A' + 10 : 0;
        sum += value * weights[i % 3];
    }
    return QLatin1Char(static_cast<char>('0' + sum % 10));
}

namespace {

bool ZoneLike(const QString& text, int minimumLength, int minimumFillers, int percentGood) {
    int fillers = 0, good = 0, total = 0;
    for (QChar c : text) {
        // Spaces are not counted, so a zone line the engine split into words is judged as one.
        if (c.isSpace())
            continue;
        ++total;
        if (IsFiller(c))
            ++fillers;
        // The Turkish model reads the zone's "I" as "İ".
        if (IsFiller(c) || IsUpper(c) || IsDigit(c) || c == QChar(0x0130))
            ++good;
    }
    // For LooksLikeZoneLine, 30 characters with 3 outside the alphabet pass (2700 ≥ 2700), but 4
    // outside fail.
    return total >= minimumLength && fillers >= minimumFillers && good * 100 >= total * percentGood;
}

} // namespace

bool LooksLikeZoneLine(const QString& text) {
    return ZoneLike(text, 20, 2, 90);
}

bool LooksLikeZoneBody(const QString& text) {
    return ZoneLike(text, 25, 0, 97);
}

int ZoneLineLength(int lineCount, double widthInPitches) {
    if (lineCount >= 3)
        return 30;
    // Ties go to 44: a width of exactly 40 pitches is not nearer 36.
    return std::abs(widthInPitches - 36) < std::abs(widthInPitches - 44) ? 36 : 44;
}

double EstimatePitch(const std::vector<ZoneSymbol>& symbols) {
    std::vector<double> widths;
    for (const ZoneSymbol& s : symbols)
        if (!IsFiller(s.ch))
            widths.push_back(s.right - s.left);
    if (widths.size() < 4)
        return 0;
    // nth_element gives the upper median for an even count, without a full sort.
    std::nth_element(widths.begin(), widths.begin() + widths.size() / 2, widths.end());
    const double width = widths[widths.size() / 2];
    std::vector<double> steps;
    for (std::size_t i = 1; i < symbols.size(); ++i) {
        const ZoneSymbol& a = symbols[i - 1];
        const ZoneSymbol& b = symbols[i];
        if (IsFiller(a.ch) || IsFiller(b.ch))
            continue;
        const double step = (b.left + b.right - a.left - a.right) / 2.0;
        // Only steps of 0.8 to 2.2 median widths are kept. With a width of 20, steps from 16 to 44
        // count.
        if (step > width * 0.8 && step < width * 2.2)
            steps.push_back(step);
    }
    if (steps.size() < 3)
        return 0;
    std::nth_element(steps.begin(), steps.begin() + steps.size() / 2, steps.end());
    return steps[steps.size() / 2];
}

QString PlaceOnGrid(const std::vector<ZoneSymbol>& symbols, double firstLeft, double pitch, int length,
                    std::vector<float>* confidences) {
    // Every place starts as a filler, with confidence -1, so any recognised symbol can win a
    // place.
    QString line(length, QLatin1Char('<'));
    std::vector<float> best(static_cast<std::size_t>(length), -1.0f);
    for (const ZoneSymbol& s : symbols) {
        if (IsFiller(s.ch) || !(IsUpper(s.ch) || IsDigit(s.ch)))
            continue;
        const double centre = (s.left + s.right) / 2.0;
        // With firstLeft 10 and pitch 20, a symbol centred at 55 lands in place 2. Of two symbols
        // in one place, the higher confidence wins.
        const int place = static_cast<int>(std::floor((centre - firstLeft) / pitch));
        if (place < 0 || place >= length)
            continue;
        if (s.confidence > best[static_cast<std::size_t>(place)]) {
            best[static_cast<std::size_t>(place)] = s.confidence;
            line[place] = s.ch;
        }
    }
    // Places where nothing landed report -1.
    if (confidences)
        *confidences = std::move(best);
    return line;
}

QString FitZoneText(QString text, int length) {
    return SnapZoneLine(NormaliseZoneText(text), length);
}

QString RepairZoneLine(const QString& input, int lineIndex, int lineCount, const QString& secondReading) {
    QString line = input;
    const QString layout = Layout(lineIndex, lineCount, static_cast<int>(line.size()));
    for (int i = 0; i < line.size(); ++i) {
        // Fillers come first, so layout letter and digit places keep any filler as '<'.
        if (IsFiller(line[i])) {
            line[i] = QLatin1Char('<');
            continue;
        }
        if (layout[i] == QLatin1Char(Digit))
            line[i] = DigitForLetter(line[i]);
        else if (layout[i] == QLatin1Char(Letter)) {
            const QChar second = i < secondReading.size() ? secondReading[i] : QChar();
            line[i] = IsDigit(line[i]) && IsUpper(second) ? second : LetterForDigit(line[i]);
        }
    }
    // On the second line, 0..8 is checked at 9, and the date fields 13..18 and 21..26 at 19 and
    // 27. A 44-place line also checks 28..41 at 42.
    if (lineIndex == 1 && (line.size() == 44 || line.size() == 36)) {
        MendField(line, 0, 9, 9);
        MendField(line, 13, 6, 19, true);
        MendField(line, 21, 6, 27, true);
    }
    if (lineIndex == 1 && line.size() == 44)
        MendField(line, 28, 14, 42);
    if (lineIndex == 0 && line.size() == 30 && lineCount == 3)
        MendField(line, 5, 9, 14);
    if (lineIndex == 1 && line.size() == 30 && lineCount == 3) {
        MendField(line, 0, 6, 6, true);
        MendField(line, 8, 6, 14, true);
    }
    return line;
}

bool LooksLikeFiller(const QImage& grey, const QRect& area) {
    const QRect cell = area.intersected(grey.rect());
    // A cell under 4 by 6 pixels is too small to judge, and a contrast under 60 means no ink.
    if (cell.width() < 4 || cell.height() < 6)
        return false;
    int lo = 255, hi = 0;
    for (int y = cell.top(); y <= cell.bottom(); ++y) {
        const uchar* line = grey.constScanLine(y);
        for (int x = cell.left(); x <= cell.right(); ++x) {
            lo = std::min<int>(lo, line[x]);
            hi = std::max<int>(hi, line[x]);
        }
    }
    if (hi - lo < 60)
        return false;
    const int threshold = (lo + hi) / 2;
    // Leftmost ink of every row; rows without ink are -1.
    std::vector<int> leftmost;
    int inkTop = -1, inkBottom = -1, inkLeft = cell.right(), inkRight = cell.left();
    for (int y = cell.top(); y <= cell.bottom(); ++y) {
        const uchar* line = grey.constScanLine(y);
        int first = -1;
        for (int x = cell.left(); x <= cell.right(); ++x) {
            if (line[x] < threshold) {
                if (first < 0)
                    first = x;
                inkRight = std::max(inkRight, x);
            }
        }
        leftmost.push_back(first);
        if (first >= 0) {
            if (inkTop < 0)
                inkTop = y - cell.top();
            inkBottom = y - cell.top();
            inkLeft = std::min(inkLeft, first);
        }
    }
    const int height = inkBottom - inkTop + 1;
    const int width = inkRight - inkLeft + 1;
    // Ink under a third of the cell's height, or under 3 pixels wide, is too small to be a filler.
    if (inkTop < 0 || height < cell.height() / 3 || width < 3)
        return false;
    auto bandLeft = [&](double from, double to) {
        std::vector<int> xs;
        for (int r = inkTop + static_cast<int>(from * height); r < inkTop + static_cast<int>(to * height);
             ++r)
            if (leftmost[static_cast<std::size_t>(r)] >= 0)
                xs.push_back(leftmost[static_cast<std::size_t>(r)]);
        if (xs.empty())
            return inkRight;
        std::nth_element(xs.begin(), xs.begin() + xs.size() / 2, xs.end());
        return xs[xs.size() / 2];
    };
    const int top = bandLeft(0.0, 0.2);
    const int middle = bandLeft(0.4, 0.6);
    const int bottom = bandLeft(0.8, 1.0);
    // With width 10, a middle at column 2, a top at 7 and a bottom at 8, both gaps (5 and 6)
    // exceed 4, so the cell is a filler.
    return top - middle > 0.4 * width && bottom - middle > 0.4 * width;
}

double LevellingAngle(const QImage& grey, double maxDegrees) {
    if (grey.isNull())
        return 0;
    int lo = 255, hi = 0;
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* line = grey.constScanLine(y);
        for (int x = 0; x < grey.width(); ++x) {
            lo = std::min<int>(lo, line[x]);
            hi = std::max<int>(hi, line[x]);
        }
    }
    const int threshold = (lo + hi) / 2;
    std::vector<QPoint> ink;
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* line = grey.constScanLine(y);
        for (int x = 0; x < grey.width(); ++x)
            if (line[x] < threshold)
                ink.emplace_back(x, y);
    }
    if (ink.empty())
        return 0;
    const double centre = grey.width() / 2.0;
    // margin is how far the largest angle shifts a row across the image's width: 1000 pixels at 3°
    // gives ceil(52.4) = 53.
    const int margin =
        static_cast<int>(std::ceil(grey.width() * std::tan(maxDegrees * std::acos(-1.0) / 180)));
    double bestScore = -1, bestAngle = 0;
    std::vector<long> rows(static_cast<std::size_t>(grey.height() + 2 * margin + 2));
    // The 1e-9 lets the search reach +maxDegrees in spite of rounding in the repeated additions of
    // 0.1.
    for (double degrees = -maxDegrees; degrees <= maxDegrees + 1e-9; degrees += 0.1) {
        const double score =
            ShearedRowEnergy(ink, centre, std::tan(degrees * std::acos(-1.0) / 180), margin, rows);
        // Ties (an image without lines) keep the angle nearest to level.
        if (score > bestScore * 1.0001 || (score >= bestScore && std::abs(degrees) < std::abs(bestAngle))) {
            bestScore = score;
            bestAngle = degrees;
        }
    }
    // Repeated additions of 0.1 do not land exactly on 0, so an angle next to level is returned as
    // exactly 0.
    return std::abs(bestAngle) < 0.05 ? 0 : bestAngle;
}
