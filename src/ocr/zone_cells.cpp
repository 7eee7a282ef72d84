#include "ocr/zone_cells.h"

#include "ocr/straight_fit.h"
#include "ocr/zone_decoder.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The darkness above which a pixel is ink: Otsu's split of the darkness histogram, at least 40.
int InkThreshold(const QImage& darkness) {
    double histogram[256] = {};
    double total = 0;
    for (int y = 0; y < darkness.height(); ++y) {
        const uchar* line = darkness.constScanLine(y);
        for (int x = 0; x < darkness.width(); ++x)
            ++histogram[line[x]];
        total += darkness.width();
    }
    double sumAll = 0;
    for (int v = 0; v < 256; ++v)
        sumAll += v * histogram[v];
    double below = 0, sumBelow = 0, best = -1;
    int threshold = 40;
    for (int v = 0; v < 255; ++v) {
        below += histogram[v];
        sumBelow += v * histogram[v];
        const double above = total - below;
        if (below == 0 || above == 0)
            continue;
        const double m0 = sumBelow / below, m1 = (sumAll - sumBelow) / above;
        const double between = below * above * (m0 - m1) * (m0 - m1);
        if (between > best) {
            best = between;
            threshold = v;
        }
    }
    return std::max(threshold, 40);
}

// Linear interpolation in a profile; 0 outside it.
double At(const std::vector<double>& profile, double x) {
    const int i = static_cast<int>(std::floor(x));
    const double f = x - i;
    auto v = [&](int k) {
        return k >= 0 && k < static_cast<int>(profile.size()) ? profile[static_cast<std::size_t>(k)] : 0.0;
    };
    return v(i) * (1 - f) + v(i + 1) * f;
}

struct Grid {
    double pitch = 0;
    std::vector<double> origins; // per line, the left edge of its first cell
};

// The pitch and each line's origin: the grid whose cell borders cross the least ink and whose cells leave
// the least of the line's ink outside (a card's edge or a mark beside the zone stays outside).
Grid FitGrid(const std::vector<std::vector<double>>& profiles, const std::vector<InkLine>& lines, int length,
             double pitchGuess) {
    Grid best;
    double bestCost = std::numeric_limits<double>::max();
    std::vector<std::vector<double>> before; // running sums of each profile
    for (const auto& profile : profiles) {
        std::vector<double> sums(profile.size() + 1, 0.0);
        for (std::size_t i = 0; i < profile.size(); ++i)
            sums[i + 1] = sums[i] + profile[i];
        before.push_back(std::move(sums));
    }
    const auto inkBefore = [&](std::size_t l, double x) {
        const auto& sums = before[l];
        const int i = std::clamp(static_cast<int>(std::lround(x)), 0, static_cast<int>(sums.size()) - 1);
        return sums[static_cast<std::size_t>(i)];
    };
    for (int step = -10; step <= 10; ++step) {
        const double pitch = pitchGuess * (1 + step * 0.005);
        double cost = 0;
        std::vector<double> origins;
        for (std::size_t l = 0; l < lines.size() && cost < bestCost; ++l) {
            const double width = lines[l].right - lines[l].left + 1;
            const double from = std::min(-0.5 * pitch, width - length * pitch - 0.5 * pitch);
            const double to = std::max(0.5 * pitch, width - length * pitch + 0.5 * pitch);
            const double total = before[l].back();
            double lineBest = std::numeric_limits<double>::max(), origin = 0;
            for (double o = from; o <= to; o += 0.25) {
                double c = 2 * (total - inkBefore(l, o + length * pitch) + inkBefore(l, o));
                for (int k = 0; k <= length && c < lineBest; ++k)
                    c += At(profiles[l], o + k * pitch);
                if (c < lineBest) {
                    lineBest = c;
                    origin = o;
                }
            }
            cost += lineBest;
            origins.push_back(lines[l].left + origin);
        }
        if (cost < bestCost) {
            bestCost = cost;
            best = {pitch, origins};
        }
    }
    return best;
}

// The pitch by the autocorrelation of the lines' column profiles, between half and 1.3 times the height
// of the capitals (twice the pitch, which a name's many fillers can favour, lies beyond).
double PitchGuess(const std::vector<std::vector<double>>& profiles, double height) {
    const int from = std::max(4, static_cast<int>(height * 0.5));
    const int to = static_cast<int>(height * 1.3) + 1;
    std::vector<double> score(static_cast<std::size_t>(to + 2), 0.0);
    for (const auto& profile : profiles) {
        double mean = 0;
        for (double v : profile)
            mean += v;
        mean /= static_cast<double>(std::max<std::size_t>(1, profile.size()));
        for (int lag = from; lag <= to + 1; ++lag) {
            double s = 0;
            for (std::size_t i = 0; i + static_cast<std::size_t>(lag) < profile.size(); ++i)
                s += (profile[i] - mean) * (profile[i + static_cast<std::size_t>(lag)] - mean);
            score[static_cast<std::size_t>(lag)] += s / static_cast<double>(profile.size());
        }
    }
    int best = from;
    for (int lag = from; lag <= to; ++lag)
        if (score[static_cast<std::size_t>(lag)] > score[static_cast<std::size_t>(best)])
            best = lag;
    const double a = score[static_cast<std::size_t>(std::max(best - 1, from))];
    const double b = score[static_cast<std::size_t>(best)];
    const double c = score[static_cast<std::size_t>(best + 1)];
    const double bend = a - 2 * b + c;
    return best + (best > from && bend < 0 ? 0.5 * (a - c) / bend : 0.0);
}

// The middle of a line's ink along it, fitted with a straight line through the middle of its darkness in
// each quarter of the line (looked at a quarter of its height above and below it). Fillers and capitals
// alike stand about the middle of their line; on a zone photographed at a slant the lines converge, so no
// one turn of the band levels them all, and a line's ends stand higher or lower than its middle.
Straight MiddleOf(const QImage& darkness, const InkLine& line) {
    constexpr int kParts = 4;
    const int h = line.bottom - line.top + 1;
    const int top = std::max(0, line.top - h / 4);
    const int bottom = std::min(darkness.height() - 1, line.bottom + h / 4);
    std::vector<QPointF> middles;
    for (int part = 0; part < kParts; ++part) {
        const int x0 = line.left + (line.right - line.left + 1) * part / kParts;
        const int x1 = line.left + (line.right - line.left + 1) * (part + 1) / kParts;
        double ink = 0, weighted = 0;
        for (int y = top; y <= bottom; ++y) {
            const uchar* row = darkness.constScanLine(y);
            for (int x = x0; x < x1; ++x) {
                ink += row[x];
                weighted += static_cast<double>(row[x]) * y;
            }
        }
        if (ink > 0)
            middles.emplace_back((x0 + x1) / 2.0, weighted / ink);
    }
    if (middles.size() < 2)
        return {(line.top + line.bottom + 1) / 2.0, 0};
    return FitStraight(middles);
}

// Line l of a zone on its grid, each cell classified. A line of many fillers has its busiest rows at their
// points, so the ends of its row profile fall inside its letters: it takes the tallest line's height, about
// its own middle, or about the line's middle where each cell stands.
ZoneCellLine ReadLineCells(const QImage& darkness, InkLine line, int tallest, const Grid& grid, std::size_t l,
                           int length, CellRows rows) {
    const Straight middle = rows == CellRows::AlongEachLine ? MiddleOf(darkness, line) : Straight();
    const int missing = tallest - (line.bottom - line.top + 1);
    line.top -= missing / 2;
    line.bottom += missing - missing / 2;
    ZoneCellLine read;
    for (int k = 0; k < length; ++k) {
        const double left = grid.origins[l] + k * grid.pitch;
        double top = line.top, bottom = line.bottom + 1;
        if (rows == CellRows::AlongEachLine) {
            top = middle(left + grid.pitch / 2) - tallest / 2.0;
            bottom = top + tallest;
        }
        ZoneCell cell;
        cell.box = QRectF(left, top, grid.pitch, bottom - top);
        GlyphFeatures features;
        if (GlyphFeaturesOf(darkness, left, left + grid.pitch, top, bottom, features))
            cell.ranked = RankGlyph(features);
        read.text += cell.ranked.empty() ? QLatin1Char('<') : cell.ranked.front().symbol;
        read.cells.push_back(std::move(cell));
    }
    return read;
}

std::vector<ZoneCellLine> ReadGroup(const QImage& darkness, const std::vector<InkLine>& lines,
                                    CellRows rows) {
    const int count = static_cast<int>(lines.size());
    std::vector<std::vector<double>> profiles;
    std::vector<int> heights;
    int extent = 0;
    for (const InkLine& line : lines) {
        std::vector<double> profile(static_cast<std::size_t>(line.right - line.left + 1), 0.0);
        for (int y = line.top; y <= line.bottom; ++y) {
            const uchar* row = darkness.constScanLine(y);
            for (int x = line.left; x <= line.right; ++x)
                profile[static_cast<std::size_t>(x - line.left)] += row[x];
        }
        profiles.push_back(std::move(profile));
        heights.push_back(line.bottom - line.top + 1);
        extent = std::max(extent, line.right - line.left + 1);
    }
    std::sort(heights.begin(), heights.end());
    const double height = heights[heights.size() / 2];
    const double pitchGuess = PitchGuess(profiles, height);
    if (pitchGuess <= 0)
        return {};
    const double places = extent / pitchGuess + 0.3;
    // Something beside the zone may widen a line's ink by a few places, never narrow it.
    const int length = count == 3 ? 30 : places < 40.5 ? 36 : 44;
    if (places < length - 2.5 || places > length + 6)
        return {};
    const Grid grid = FitGrid(profiles, lines, length, pitchGuess);
    if (grid.origins.size() != lines.size())
        return {};
    // The lines of a zone have capitals of one height.
    std::vector<ZoneCellLine> out;
    for (std::size_t l = 0; l < lines.size(); ++l)
        out.push_back(ReadLineCells(darkness, lines[l], heights.back(), grid, l, length, rows));
    return out;
}

bool Allowed(QChar c, char kind) {
    if (c == QLatin1Char('<'))
        return true;
    const bool digit = c.isDigit();
    switch (kind) {
    case 'D':
        return digit;
    case 'A':
    case 'N':
    case 'C':
        return !digit;
    case 'S':
        return c == QLatin1Char('M') || c == QLatin1Char('F') || c == QLatin1Char('X');
    default:
        return true;
    }
}

// How many pixels of each row are inked.
std::vector<int> InkPerRow(const QImage& darkness, int threshold) {
    std::vector<int> rows(static_cast<std::size_t>(darkness.height()), 0);
    for (int y = 0; y < darkness.height(); ++y) {
        const uchar* line = darkness.constScanLine(y);
        for (int x = 0; x < darkness.width(); ++x)
            rows[static_cast<std::size_t>(y)] += line[x] > threshold;
    }
    return rows;
}

// The line's ink: the run of inked columns with gaps under 1.5 heights that holds the most ink (a card's
// edge or a speck beside the zone stands apart). Sets the line's left and right; false when it has no ink.
bool FindInkRun(const QImage& darkness, int threshold, InkLine& line) {
    const int height = line.bottom - line.top + 1;
    std::vector<int> columns(static_cast<std::size_t>(darkness.width()), 0);
    for (int r = line.top; r <= line.bottom; ++r) {
        const uchar* px = darkness.constScanLine(r);
        for (int x = 0; x < darkness.width(); ++x)
            columns[static_cast<std::size_t>(x)] += px[x] > threshold;
    }
    int bestInk = 0, runStart = -1, runInk = 0, lastInk = -1;
    for (int x = 0; x <= darkness.width(); ++x) {
        const int ink = x < darkness.width() ? columns[static_cast<std::size_t>(x)] : 0;
        if (x == darkness.width() || (ink > 0 && lastInk >= 0 && x - lastInk > 1.5 * height)) {
            if (runStart >= 0 && runInk > bestInk) {
                bestInk = runInk;
                line.left = runStart;
                line.right = lastInk;
            }
            runStart = -1;
            runInk = 0;
        }
        if (ink > 0) {
            if (runStart < 0)
                runStart = x;
            runInk += ink;
            lastInk = x;
        }
    }
    return bestInk > 0;
}

} // namespace

std::vector<InkLine> InkLinesOf(const QImage& darkness) {
    std::vector<InkLine> lines;
    if (darkness.isNull())
        return lines;
    const int threshold = InkThreshold(darkness);
    const std::vector<int> rows = InkPerRow(darkness, threshold);
    const int busiest = *std::max_element(rows.begin(), rows.end());
    if (busiest == 0)
        return lines;
    for (int y = 0; y < darkness.height();) {
        if (rows[static_cast<std::size_t>(y)] * 8 < busiest) {
            ++y;
            continue;
        }
        int end = y;
        int peak = 0;
        while (end < darkness.height() && rows[static_cast<std::size_t>(end)] * 8 >= busiest)
            peak = std::max(peak, rows[static_cast<std::size_t>(end++)]);
        InkLine line;
        line.top = y;
        line.bottom = end - 1;
        while (line.top < line.bottom && rows[static_cast<std::size_t>(line.top)] * 5 < peak)
            ++line.top;
        while (line.bottom > line.top && rows[static_cast<std::size_t>(line.bottom)] * 5 < peak)
            --line.bottom;
        y = end;
        if (line.bottom - line.top + 1 >= 5 && FindInkRun(darkness, threshold, line))
            lines.push_back(line);
    }
    return lines;
}

std::vector<ZoneCellLine> ReadZoneCells(const QImage& levelledGrey, int expectedLines, CellRows rows) {
    if (levelledGrey.isNull())
        return {};
    const QImage darkness = InkDarkness(levelledGrey);
    const std::vector<InkLine> all = InkLinesOf(darkness);
    int widest = 0;
    for (const InkLine& l : all)
        widest = std::max(widest, l.right - l.left + 1);
    // Groups of neighbouring lines of like height and width, three before two unless told.
    const std::vector<int> counts = expectedLines == 3   ? std::vector<int>{3}
                                    : expectedLines == 2 ? std::vector<int>{2}
                                                         : std::vector<int>{3, 2};
    for (int count : counts) {
        std::vector<std::pair<int, std::size_t>> groups; // total width, first line
        for (std::size_t i = 0; i + static_cast<std::size_t>(count) <= all.size(); ++i) {
            bool alike = true;
            int total = 0;
            for (std::size_t k = i; k < i + static_cast<std::size_t>(count); ++k) {
                const InkLine& a = all[i];
                const InkLine& b = all[k];
                const int ha = a.bottom - a.top + 1, hb = b.bottom - b.top + 1;
                const int wa = a.right - a.left + 1, wb = b.right - b.left + 1;
                alike = alike && wb * 10 >= widest * 6 && std::abs(wa - wb) * 100 <= 15 * std::max(wa, wb) &&
                        hb * 2 >= ha && ha * 2 >= hb;
                if (k > i)
                    alike = alike && b.top - all[k - 1].bottom < 2 * std::max(ha, hb);
                total += wb;
            }
            if (alike)
                groups.emplace_back(total, i);
        }
        std::sort(groups.begin(), groups.end(),
                  [](const auto& a, const auto& b) { return a.first > b.first; });
        for (const auto& [total, first] : groups) {
            const std::vector<InkLine> lines(all.begin() + static_cast<std::ptrdiff_t>(first),
                                             all.begin() + static_cast<std::ptrdiff_t>(first) + count);
            std::vector<ZoneCellLine> read = ReadGroup(darkness, lines, rows);
            if (!read.empty())
                return read;
        }
    }
    return {};
}

ZoneCellReading ZoneReadingOf(const std::vector<ZoneCellLine>& cells) {
    ZoneCellReading out;
    for (const ZoneCellLine& line : cells)
        out.lines << line.text;
    const QStringList kinds = ZonePlaceKinds(out.lines);
    for (std::size_t l = 0; l < cells.size(); ++l) {
        QString& text = out.lines[static_cast<qsizetype>(l)];
        QString second(text.size(), QLatin1Char(' '));
        for (std::size_t c = 0; c < cells[l].cells.size(); ++c) {
            const std::vector<GlyphScore>& ranked = cells[l].cells[c].ranked;
            const char kind = kinds.isEmpty()
                                  ? 'X'
                                  : kinds[static_cast<qsizetype>(l)][static_cast<qsizetype>(c)].toLatin1();
            const GlyphScore* best = nullptr;
            for (const GlyphScore& g : ranked) {
                if (!Allowed(g.symbol, kind))
                    continue;
                if (!best) {
                    best = &g;
                    text[static_cast<qsizetype>(c)] = g.symbol;
                } else if (g.symbol != QLatin1Char('<')) {
                    // An uncertain cell: the runner-up scored close to the best.
                    if (best->score - g.score < 0.12f)
                        second[static_cast<qsizetype>(c)] = g.symbol;
                    break;
                }
            }
        }
        out.seconds << second;
    }
    return out;
}
