#include "ocr/zone_band.h"

#include "ocr/zone_cells.h"
#include "ocr/zone_decoder.h"
#include "ocr/zone_finder.h"
#include "ocr/zone_lines.h"

#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <memory>
#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

using namespace tesseract_page;

namespace {

// The cell reader's prototypes were made from capitals 9 px high and up; a zone whose characters stand
// closer than this is enlarged before it is read, so that its strokes keep their shape.
constexpr double kSmallestPitch = 16;

bool IsAlnum(QChar c) {
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

struct ZoneRow {
    QRect box;
    std::vector<ZoneSymbol> symbols;
    QString text;
};

// Reads a levelled zone band with the zone model, line by line.
std::vector<ZoneRow> ReadZoneBand(tesseract::TessBaseAPI& zone, const QImage& band, int dpi) {
    SetGreyImage(zone, band, dpi);
    std::vector<ZoneRow> rows;
    if (zone.Recognize(nullptr) != 0)
        return rows;
    std::unique_ptr<tesseract::ResultIterator> it(zone.GetIterator());
    if (!it)
        return rows;
    it->Begin();
    if (it->Empty(tesseract::RIL_SYMBOL))
        return rows;
    do {
        if (it->IsAtBeginningOf(tesseract::RIL_TEXTLINE) || rows.empty())
            rows.push_back({BoxOf(*it, tesseract::RIL_TEXTLINE), {}, {}});
        const QString text = TakeText(it->GetUTF8Text(tesseract::RIL_SYMBOL));
        if (text.size() != 1)
            continue;
        const QRect box = BoxOf(*it, tesseract::RIL_SYMBOL);
        rows.back().symbols.push_back(
            {text[0], box.left(), box.right() + 1, it->Confidence(tesseract::RIL_SYMBOL)});
        rows.back().text += text;
    } while (it->Next(tesseract::RIL_SYMBOL));
    std::erase_if(rows,
                  [](const ZoneRow& r) { return !LooksLikeZoneLine(r.text) && !LooksLikeZoneBody(r.text); });
    return rows;
}

QImage OnWhite(const QImage& grey, const QTransform& turn) {
    const QImage turned =
        grey.convertToFormat(QImage::Format_ARGB32).transformed(turn, Qt::SmoothTransformation);
    QImage out(turned.size(), QImage::Format_ARGB32);
    out.fill(Qt::white);
    QPainter painter(&out);
    painter.drawImage(0, 0, turned);
    painter.end();
    return out.convertToFormat(QImage::Format_Grayscale8);
}

int Median(std::vector<int> values) {
    if (values.empty())
        return 0;
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

// The band of a zone group cut from the page, levelled and enlarged for reading, with the ways between its
// pixels and the page's.
struct ZoneBand {
    // The band in the pixels of the full-resolution page.
    QRect area;
    QImage level;
    int dpi = 0;
    // From the band's pixels to the levelled (and enlarged) image's, and from those to the page's as given.
    QTransform toLevel;
    QTransform toPage;
    // Every symbol the text model read on the group's lines.
    std::vector<RawSymbol> general;
};

// The band reaches a line above and below: on a page lying askew the engine may miss one line of a zone.
// The layout's own skew angle is often 0 for a zone lying askew on a card; the ink profile is not. Capitals
// about as high as the pitch: a small zone is enlarged for the cell reader and the zone model.
ZoneBand CutZoneBand(const RawPage& page, const std::vector<std::size_t>& group, const QImage& grey, int dpi,
                     double factor) {
    ZoneBand z;
    QRect band;
    std::vector<int> heights;
    for (std::size_t i : group) {
        band = band.united(page.lines[i].box);
        for (const auto& word : page.lines[i].words)
            for (const RawSymbol& sym : word) {
                if (sym.text.size() == 1 && IsAlnum(sym.text[0]))
                    heights.push_back(sym.box.height());
                z.general.push_back(sym);
            }
    }
    const int glyph = std::max(8, static_cast<int>(Median(heights) * factor));
    band = QRect(QPoint(static_cast<int>(band.left() * factor), static_cast<int>(band.top() * factor)),
                 QPoint(static_cast<int>(band.right() * factor), static_cast<int>(band.bottom() * factor)))
               .adjusted(-glyph, -2 * glyph, glyph, 2 * glyph)
               .intersected(grey.rect());
    const QImage crop = grey.copy(band);
    const double degrees = LevellingAngle(crop);
    const QTransform turn = QImage::trueMatrix(QTransform().rotate(degrees), band.width(), band.height());
    z.level = degrees == 0 ? crop : OnWhite(crop, turn);
    z.toLevel = degrees == 0 ? QTransform() : turn;
    z.dpi = dpi;
    const double enlarge = glyph < kSmallestPitch ? kSmallestPitch / glyph : 1.0;
    if (enlarge > 1) {
        z.level = z.level.scaled(static_cast<int>(z.level.width() * enlarge),
                                 static_cast<int>(z.level.height() * enlarge), Qt::IgnoreAspectRatio,
                                 Qt::SmoothTransformation);
        z.toLevel = z.toLevel * QTransform::fromScale(enlarge, enlarge);
        z.dpi = static_cast<int>(dpi * enlarge);
    }
    z.toPage = z.toLevel.inverted() * QTransform::fromTranslate(band.left(), band.top()) *
               QTransform::fromScale(1 / factor, 1 / factor);
    z.area = band;
    return z;
}

// Three lines of about 30 from the text model are a TD1 zone; a zone model that lost one of them would make
// two lines of 36 of it, so the text model's lines are taken instead.
bool TextModelHasTd1(const RawPage& page, const std::vector<std::size_t>& group) {
    return group.size() == 3 && std::all_of(group.begin(), group.end(), [&](std::size_t i) {
               return std::abs(NormaliseZoneText(page.lines[i].text()).size() - 30) <= 5;
           });
}

// The zone read cell by cell on the grid of its own ink: its lines decoded, and how many of their check
// digits hold (-1: no zone of a known format).
struct CellText {
    std::vector<ZoneCellLine> lines;
    QStringList decoded;
    int held = -1;
    // Places the decoder changed from the cells' own reading.
    int mended = 0;
};

CellText ReadZoneInRows(const QImage& level, int expectedLines, CellRows rows) {
    CellText cells;
    cells.lines = ReadZoneCells(level, expectedLines, rows);
    if (!cells.lines.empty()) {
        const ZoneCellReading reading = ZoneReadingOf(cells.lines);
        cells.decoded = DecodeZone(reading.lines, reading.seconds);
        if (ZoneFormatOf(cells.decoded) != ZoneFormat::Unknown)
            cells.held = ZoneChecksHeld(cells.decoded);
        for (qsizetype l = 0; l < std::min(reading.lines.size(), cells.decoded.size()); ++l)
            for (qsizetype c = 0; c < std::min(reading.lines[l].size(), cells.decoded[l].size()); ++c)
                cells.mended += reading.lines[l][c] != cells.decoded[l][c];
    }
    return cells;
}

bool AllChecksHold(const CellText& cells) {
    return cells.held >= 0 && cells.held == ZoneCheckCount(cells.decoded);
}

// Where the zone's cells read in its levelled rows make a zone grid but do not hold every check digit, the
// zone read again in rows that follow each line (a zone photographed at a slant); taken only when every
// check digit holds there as the cells read it: a reading the decoder has to mend into holding may be chance.
CellText WithRowsAlongEachLine(const QImage& level, int expectedLines, CellText levelled) {
    if (levelled.lines.empty() || AllChecksHold(levelled))
        return levelled;
    CellText along = ReadZoneInRows(level, expectedLines, CellRows::AlongEachLine);
    return AllChecksHold(along) && along.mended == 0 ? along : levelled;
}

// The lines of a zone place by place, the text model's reading of each line (where there is one) and the
// box in the page of each place.
struct ZoneText {
    std::vector<QString> lines;
    std::vector<QString> seconds;
    std::vector<std::vector<QRect>> boxes;
};

// The text model's symbols that stand on the row, in the levelled band's pixels.
std::vector<ZoneSymbol> TextModelSymbolsOn(const ZoneRow& row, const ZoneBand& z, double factor) {
    std::vector<ZoneSymbol> fromText;
    for (const RawSymbol& sym : z.general) {
        if (sym.text.size() != 1)
            continue;
        const QPointF c = z.toLevel.map(QPointF(sym.box.center()) * factor - QPointF(z.area.topLeft()));
        if (c.y() >= row.box.top() && c.y() <= row.box.bottom()) {
            const double half = sym.box.width() * factor / 2.0;
            fromText.push_back({sym.text[0], static_cast<int>(c.x() - half), static_cast<int>(c.x() + half),
                                sym.confidence});
        }
    }
    return fromText;
}

// The zone model's rows on the grid that starts at origin. Places the zone model left empty take what the
// text model read there.
ZoneText PlaceRows(const std::vector<ZoneRow>& rows, const ZoneBand& z, double factor, double origin,
                   double pitch, int length) {
    ZoneText placed;
    for (const ZoneRow& row : rows) {
        std::vector<float> zoneConfidence;
        QString text = PlaceOnGrid(row.symbols, origin, pitch, length, &zoneConfidence);
        std::vector<float> textConfidence;
        const QString second =
            PlaceOnGrid(TextModelSymbolsOn(row, z, factor), origin, pitch, length, &textConfidence);
        std::vector<QRect> cells;
        for (int c = 0; c < length; ++c) {
            const auto at = static_cast<std::size_t>(c);
            // Two letters for one place: the surer model's. The zone model now and then takes an "A" of a
            // name for a "B" that the text model reads right and surer.
            const bool bothLetters = text[c].isUpper() && second[c].isUpper();
            if (text[c] == QLatin1Char('<') || (bothLetters && textConfidence[at] > zoneConfidence[at]))
                text[c] = second[c];
            const QRect cell(static_cast<int>(std::lround(origin + c * pitch)), row.box.top(),
                             static_cast<int>(std::lround(pitch)), row.box.height());
            const QRect inner =
                cell.adjusted(static_cast<int>(pitch * 0.05), 0, -static_cast<int>(pitch * 0.05), 0);
            if (text[c] != QLatin1Char('<') && LooksLikeFiller(z.level, inner))
                text[c] = QLatin1Char('<');
            cells.push_back(z.toPage.mapRect(cell));
        }
        placed.lines.push_back(text);
        placed.seconds.push_back(second);
        placed.boxes.push_back(std::move(cells));
    }
    return placed;
}

// The zone model's rows on the grid of their characters; empty when they show none. The grid starts half a
// pitch before the first character read; a speck or a card's edge read as a character before the zone, or a
// first character lost, moves it by a place, which the check digits tell.
ZoneText ZoneModelText(const std::vector<ZoneRow>& rows, const ZoneBand& z, double factor) {
    std::vector<double> pitches;
    double first = 1e9, last = -1e9;
    for (const ZoneRow& row : rows) {
        if (const double p = EstimatePitch(row.symbols); p > 0)
            pitches.push_back(p);
        for (const ZoneSymbol& sym : row.symbols)
            if (IsAlnum(sym.ch)) {
                first = std::min(first, (sym.left + sym.right) / 2.0);
                last = std::max(last, (sym.left + sym.right) / 2.0);
            }
    }
    std::sort(pitches.begin(), pitches.end());
    const double pitch = pitches.empty() ? 0 : pitches[pitches.size() / 2];
    if (pitch <= 0 || last <= first)
        return {};
    const int length = ZoneLineLength(static_cast<int>(rows.size()), (last - first) / pitch + 1);
    ZoneText best;
    int bestHeld = -1;
    for (const double shift : {0.0, 1.0, -1.0}) {
        ZoneText placed = PlaceRows(rows, z, factor, first - pitch / 2 + shift * pitch, pitch, length);
        const int held = ZoneChecksHeld(QStringList(placed.lines.begin(), placed.lines.end()));
        if (held > bestHeld) {
            bestHeld = held;
            best = std::move(placed);
        }
    }
    return best;
}

// No zone model, or it found no grid: the text model's lines, fitted to the zone's length, each place an
// equal share of its line's box.
ZoneText TextModelText(const RawPage& page, const std::vector<std::size_t>& group) {
    ZoneText text;
    int longest = 0;
    for (std::size_t i : group)
        longest = std::max(longest, static_cast<int>(page.lines[i].text().remove(QLatin1Char(' ')).size()));
    const int count = static_cast<int>(group.size());
    const int length = ZoneLineLength(count, longest);
    for (int g = 0; g < count; ++g) {
        const RawLine& line = page.lines[group[static_cast<std::size_t>(g)]];
        text.lines.push_back(FitZoneText(line.text(), length));
        std::vector<QRect> cells;
        for (int c = 0; c < length; ++c) {
            const int l = line.box.left() + line.box.width() * c / length;
            const int r = line.box.left() + line.box.width() * (c + 1) / length;
            cells.push_back(QRect(QPoint(l, line.box.top()), QPoint(r - 1, line.box.bottom())));
        }
        text.boxes.push_back(std::move(cells));
    }
    return text;
}

ZoneText CellTextInPage(const CellText& cells, const QTransform& toPage) {
    ZoneText text;
    text.lines.assign(cells.decoded.begin(), cells.decoded.end());
    for (const ZoneCellLine& line : cells.lines) {
        std::vector<QRect> cellsOfLine;
        for (const ZoneCell& cell : line.cells)
            cellsOfLine.push_back(toPage.mapRect(cell.box).toAlignedRect());
        text.boxes.push_back(std::move(cellsOfLine));
    }
    return text;
}

// The group's lines give way to the repaired zone, one word per line. On a page lying askew or printed
// small the text model may cut a zone line into pieces, or read it twice, on lines of their own outside the
// group; the whole band has been read, so such lines standing on the zone would only follow as false lines.
void PutZoneIntoPage(RawPage& page, const std::vector<std::size_t>& group, const ZoneText& zone) {
    for (std::size_t i : group)
        page.lines[i].words.clear();
    QRect repaired;
    for (const auto& cells : zone.boxes)
        for (const QRect& cell : cells)
            repaired = repaired.united(cell);
    for (RawLine& other : page.lines)
        if (!other.words.empty() && repaired.contains(other.box.center()))
            other.words.clear();
    for (std::size_t k = 0; k < zone.lines.size(); ++k) {
        RawLine& line = page.lines[group[std::min(k, group.size() - 1)]];
        std::vector<RawSymbol> word;
        for (int c = 0; c < zone.lines[k].size(); ++c)
            word.push_back({QString(zone.lines[k][c]), zone.boxes[k][static_cast<std::size_t>(c)], 100});
        line.words.push_back(std::move(word));
    }
}

// One group of zone lines becomes one word per line of exactly the zone's length. The band is cut out
// and levelled first: on a page lying a little askew the lines of a zone overlap in their boxes.
// Where all the check digits of the zone read cell by cell hold, the zone model is not asked (nor loaded);
// else the reading whose check digits hold better is taken, the cells' on a tie (bench/README.md has the
// figures).
void RepairZoneGroup(RawPage& page, const std::vector<std::size_t>& group, const ZoneModel& zoneModel,
                     const QImage& grey, int dpi, double factor) {
    const ZoneBand z = CutZoneBand(page, group, grey, dpi, factor);
    const bool textModelHasTd1 = TextModelHasTd1(page, group);
    const int expectedLines = textModelHasTd1 ? 3 : 0;
    CellText cells = ReadZoneInRows(z.level, expectedLines, CellRows::Level);
    const bool cellsSuffice = AllChecksHold(cells);
    tesseract::TessBaseAPI* zone = cellsSuffice ? nullptr : zoneModel();
    std::vector<ZoneRow> rows = zone ? ReadZoneBand(*zone, z.level, z.dpi) : std::vector<ZoneRow>{};
    if (textModelHasTd1 && rows.size() == 2)
        rows.clear();
    ZoneText text;
    if (rows.size() >= 2 || (rows.size() == 1 && group.size() == 1))
        text = ZoneModelText(rows, z, factor);
    if (text.lines.empty())
        text = TextModelText(page, group);
    const QStringList read(text.lines.begin(), text.lines.end());
    QStringList decoded = DecodeZone(read, QStringList(text.seconds.begin(), text.seconds.end()));
    bool known = ZoneFormatOf(read) != ZoneFormat::Unknown;
    // The zone model's reading comes first where it holds every check digit.
    if (!cellsSuffice && !(known && ZoneChecksHeld(decoded) == ZoneCheckCount(decoded)))
        cells = WithRowsAlongEachLine(z.level, expectedLines, std::move(cells));
    if (cells.held >= 0 && cells.held >= (known ? ZoneChecksHeld(decoded) : -1)) {
        decoded = cells.decoded;
        known = true;
        text = CellTextInPage(cells, z.toPage);
    }
    for (std::size_t k = 0; k < text.lines.size(); ++k) {
        // A zone of no known format still gets the repairs that need no layout beyond its own line.
        text.lines[k] =
            !known ? RepairZoneLine(text.lines[k], static_cast<int>(k), static_cast<int>(text.lines.size()),
                                    k < text.seconds.size() ? text.seconds[k] : QString())
                   : decoded[static_cast<qsizetype>(k)];
    }
    PutZoneIntoPage(page, group, text);
}

// A zone found in the page itself by its look (FindZones), read cell by cell from its levelled band and taken
// when at least half of its check digits hold and more than mustBeat: its lines join the page as a block of
// their own, and the lines listed in replaced (a reading of the same zone that held fewer) lose their words.
QStringList ZoneFromImage(RawPage& page, const QImage& grey, double factor, int mustBeat = -1,
                          const std::vector<std::size_t>& replaced = {}) {
    const std::vector<FoundZone> found = FindZones(grey);
    for (std::size_t z = 0; z < found.size() && z < 3; ++z) {
        QTransform toBand;
        const QImage band = LevelledZoneBand(grey, found[z], kSmallestPitch, &toBand);
        const int expectedLines = found[z].lines >= 2 ? found[z].lines : 0;
        const CellText read =
            WithRowsAlongEachLine(band, expectedLines, ReadZoneInRows(band, expectedLines, CellRows::Level));
        const std::vector<ZoneCellLine>& cells = read.lines;
        const QStringList& decoded = read.decoded;
        const int held = read.held;
        if (cells.empty() || held < 0 || held * 2 < ZoneCheckCount(decoded) || held <= mustBeat)
            continue;
        for (std::size_t i : replaced)
            page.lines[i].words.clear();
        const QTransform toPage = toBand.inverted() * QTransform::fromScale(1 / factor, 1 / factor);
        // The text model's misreadings of the same zone, lines of their own on it, would come before it.
        QRectF zoneBox;
        for (const ZoneCellLine& line : cells)
            for (const ZoneCell& cell : line.cells)
                zoneBox = zoneBox.united(toPage.mapRect(cell.box));
        for (RawLine& other : page.lines)
            if (!other.words.empty() && zoneBox.contains(QRectF(other.box).center()))
                other.words.clear();
        page.blocks.push_back(OcrBlockType::Text);
        page.paragraphBlock.push_back(static_cast<int>(page.blocks.size()) - 1);
        for (std::size_t l = 0; l < cells.size(); ++l) {
            RawLine line;
            line.paragraph = static_cast<int>(page.paragraphBlock.size()) - 1;
            std::vector<RawSymbol> word;
            for (std::size_t c = 0; c < cells[l].cells.size(); ++c) {
                const QRect inPage = toPage.mapRect(cells[l].cells[c].box).toAlignedRect();
                word.push_back(
                    {QString(decoded[static_cast<qsizetype>(l)][static_cast<qsizetype>(c)]), inPage, 100});
                line.box = line.box.united(inPage);
            }
            line.words.push_back(std::move(word));
            page.lines.push_back(std::move(line));
        }
        return decoded;
    }
    return {};
}

bool LinesNear(const RawPage& page, std::size_t a, std::size_t b) {
    const QRect& upper = page.lines[a].box;
    const QRect& lower = page.lines[b].box;
    return lower.top() - upper.bottom() < 2 * std::max(upper.height(), lower.height());
}

// For each line of the page: 1 when it looks like a zone line, 2 when it looks like a zone's body and stands
// next to one, 0 otherwise.
std::vector<char> MarkZoneLines(const RawPage& page) {
    const std::size_t n = page.lines.size();
    std::vector<char> zoneLine(n, 0);
    for (std::size_t i = 0; i < n; ++i)
        zoneLine[i] = LooksLikeZoneLine(page.lines[i].text());
    for (std::size_t i = 0; i < n; ++i) {
        if (zoneLine[i] != 1)
            continue;
        if (i > 0 && !zoneLine[i - 1] && LinesNear(page, i - 1, i) &&
            LooksLikeZoneBody(page.lines[i - 1].text()))
            zoneLine[i - 1] = 2;
        if (i + 1 < n && !zoneLine[i + 1] && LinesNear(page, i, i + 1) &&
            LooksLikeZoneBody(page.lines[i + 1].text()))
            zoneLine[i + 1] = 2;
    }
    return zoneLine;
}

// The marked lines in groups of up to three neighbours, each a zone. Card edges and specks beside a zone
// come back as words of their own; they are no part of it, and a line's box shrinks to its zone words.
std::vector<std::vector<std::size_t>> ZoneGroups(RawPage& page, const std::vector<char>& zoneLine) {
    std::vector<std::vector<std::size_t>> groups;
    for (std::size_t i = 0; i < zoneLine.size(); ++i) {
        if (!zoneLine[i])
            continue;
        RawLine& line = page.lines[i];
        std::erase_if(line.words, [](const std::vector<RawSymbol>& word) {
            int zoneChars = 0;
            for (const RawSymbol& s : word)
                for (QChar c : s.text)
                    zoneChars += IsAlnum(c) || c == QLatin1Char('<') || c == QChar(0x00AB);
            return zoneChars < 2;
        });
        if (line.words.empty())
            continue;
        QRect box;
        for (const auto& word : line.words)
            for (const RawSymbol& s : word)
                box = box.united(s.box);
        line.box = box;
        if (!groups.empty() && groups.back().back() + 1 == i && groups.back().size() < 3 &&
            LinesNear(page, i - 1, i))
            groups.back().push_back(i);
        else
            groups.push_back({i});
    }
    return groups;
}

// Two groups a few lines apart each read the whole band around them, so one zone line can come back from
// both; the second copy would be taken for the line after the first. Returns the zone's lines that stay.
QStringList DropRepeatedZoneLines(RawPage& page, const std::vector<std::vector<std::size_t>>& groups) {
    std::vector<std::pair<QString, QRect>> seen;
    for (const auto& group : groups)
        for (std::size_t i : group)
            for (auto word = page.lines[i].words.begin(); word != page.lines[i].words.end();) {
                QString text;
                QRect box;
                for (const RawSymbol& s : *word) {
                    text += s.text;
                    box = box.united(s.box);
                }
                const bool copy = std::any_of(seen.begin(), seen.end(), [&](const auto& earlier) {
                    return earlier.first == text && earlier.second.intersects(box);
                });
                if (copy) {
                    word = page.lines[i].words.erase(word);
                } else {
                    seen.emplace_back(text, box);
                    ++word;
                }
            }
    QStringList repaired;
    for (const auto& [text, box] : seen)
        repaired << text;
    return repaired;
}

} // namespace

int ZoneChecksByLook(const QImage& grey) {
    int best = -1;
    const std::vector<FoundZone> found = FindZones(grey);
    for (std::size_t z = 0; z < found.size() && z < 3; ++z) {
        QTransform toBand;
        const QImage band = LevelledZoneBand(grey, found[z], kSmallestPitch, &toBand);
        const ZoneCellReading reading = ZoneReadingOf(ReadZoneCells(band, found[z].lines));
        const QStringList decoded = DecodeZone(reading.lines, reading.seconds);
        const int held = ZoneFormatOf(decoded) == ZoneFormat::Unknown ? -1 : ZoneChecksHeld(decoded);
        // A zone read upside down holds one check digit now and then by chance.
        if (held * 2 > ZoneCheckCount(decoded))
            best = std::max(best, held);
    }
    return best;
}

QStringList RepairZones(RawPage& page, const ZoneModel& zoneModel, const QImage& grey, int dpi,
                        double factor) {
    const std::vector<std::vector<std::size_t>> groups = ZoneGroups(page, MarkZoneLines(page));
    if (groups.empty())
        return ZoneFromImage(page, grey, factor);
    for (const auto& group : groups)
        RepairZoneGroup(page, group, zoneModel, grey, dpi, factor);
    const QStringList repaired = DropRepeatedZoneLines(page, groups);
    // A zone whose check digits do not all hold as the text model's lines led to it (a small zone, print
    // across it): the zone found by its look is read too and taken when more of its check digits hold.
    const int held = ZoneFormatOf(repaired) == ZoneFormat::Unknown ? -1 : ZoneChecksHeld(repaired);
    if (held < 0 || held < ZoneCheckCount(repaired)) {
        std::vector<std::size_t> lines;
        for (const auto& group : groups)
            lines.insert(lines.end(), group.begin(), group.end());
        const QStringList byLook = ZoneFromImage(page, grey, factor, held, lines);
        if (!byLook.isEmpty())
            return byLook;
    }
    return repaired;
}
