// The zone recogniser alone: zones of passports, TD1 and TD2 cards rendered by the fixture generator in
// several spoilt forms, the zone found in the lower half of each page and read cell by cell from a band
// around it. Prints per kind and variant the share
// of zone lines read exactly (as the cells gave them and after decoding), the share of symbols right, and
// the processor time per zone.
//   zone_cell_bench [COUNT [FIRST_SEED]]      seeds from 1000 (tuning); 5000 on is the validation split
#include "documents.h"
#include "ocr/zone_cells.h"
#include "ocr/zone_decoder.h"

#include <QGuiApplication>
#include <cstdio>
#include <ctime>
#include <functional>
#include <map>

namespace {

struct Tally {
    int zones = 0, found = 0, linesRaw = 0, linesDecoded = 0, lines = 0, symbols = 0, symbolsRight = 0;
    double ms = 0;
};

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 3;
    const unsigned first = argc > 2 ? static_cast<unsigned>(std::atoi(argv[2])) : 1000;
    const bool verbose = qEnvironmentVariableIsSet("VERBOSE");
    using Render = std::function<RenderedDocument(int)>;
    std::map<std::pair<QString, QString>, Tally> tallies;
    for (int i = 0; i < count; ++i) {
        const unsigned seed = first + static_cast<unsigned>(i);
        const int layout = static_cast<int>(seed % 3);
        const MrzPerson person = SamplePerson(seed);
        const std::vector<std::pair<QString, Render>> kinds = {
            {QStringLiteral("passport"), [&](int dpi) { return RenderPassport(person, dpi, layout); }},
            {QStringLiteral("td1"),
             [&](int dpi) { return RenderTd1Card(AsTurkishIdCard(person, seed), dpi, layout); }},
            {QStringLiteral("td1x"),
             [&](int dpi) { return RenderTd1Card(AsForeignIdCard(person, seed), dpi, layout); }},
            {QStringLiteral("td2"),
             [&](int dpi) { return RenderTd2Card(AsGermanIdCard(person), dpi, layout); }},
        };
        for (const auto& [kind, render] : kinds) {
            const RenderedDocument doc = render(300);
            const std::vector<std::pair<QString, QImage>> variants = {
                {QStringLiteral("clean"), doc.image},
                {QStringLiteral("noisy"), JpegRoundTrip(AddNoise(doc.image, seed, 40), 45)},
                {QStringLiteral("blur"), JpegRoundTrip(BlurPage(doc.image, 0.4), 35)},
                {QStringLiteral("pitch12"), render(120).image},
                {QStringLiteral("pitch40"), render(400).image},
            };
            for (const auto& [variant, image] : variants) {
                const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
                const int top = grey.height() * 55 / 100;
                const QImage band = grey.copy(0, top, grey.width(), grey.height() - top);
                Tally& t = tallies[{kind, variant}];
                // Found in the lower half of the page, then read again in a band as the page reader cuts it
                // (the zone's lines and two capitals' heights above and below), which is what is timed.
                std::vector<ZoneCellLine> cells = ReadZoneCells(band, 0);
                QImage tight = band;
                if (!cells.empty()) {
                    const QRectF first = cells.front().cells.front().box;
                    const QRectF last = cells.back().cells.back().box;
                    const double h = first.height();
                    tight = band.copy(QRectF(QPointF(first.left() - h, first.top() - 2 * h),
                                             QPointF(last.right() + h, last.bottom() + 2 * h))
                                          .toAlignedRect()
                                          .intersected(band.rect()));
                }
                timespec start{}, end{};
                clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
                cells = ReadZoneCells(tight, 0);
                const ZoneCellReading reading = ZoneReadingOf(cells);
                const QStringList decoded = DecodeZone(reading.lines, reading.seconds);
                clock_gettime(CLOCK_THREAD_CPUTIME_ID, &end);
                t.ms += (end.tv_sec - start.tv_sec) * 1e3 + (end.tv_nsec - start.tv_nsec) / 1e6;
                ++t.zones;
                t.found += cells.size() == static_cast<std::size_t>(doc.zoneLines.size());
                for (int l = 0; l < doc.zoneLines.size(); ++l) {
                    const QString truth = doc.zoneLines[l];
                    ++t.lines;
                    t.symbols += static_cast<int>(truth.size());
                    if (l >= static_cast<int>(cells.size()) ||
                        cells[static_cast<std::size_t>(l)].text.size() != truth.size()) {
                        if (verbose)
                            std::printf("%s %s %u line %d: not found\n", qPrintable(kind),
                                        qPrintable(variant), seed, l);
                        continue;
                    }
                    const QString raw = reading.lines[l];
                    t.linesRaw += raw == truth;
                    t.linesDecoded += decoded[l] == truth;
                    for (int c = 0; c < truth.size(); ++c)
                        t.symbolsRight += raw[c] == truth[c];
                    if (verbose && decoded[l] != truth)
                        std::printf("%s %s %u\n  truth %s\n  cells %s\n  decod %s\n", qPrintable(kind),
                                    qPrintable(variant), seed, qPrintable(truth), qPrintable(raw),
                                    qPrintable(decoded[l]));
                }
            }
        }
    }
    std::printf("%-9s %-8s %6s %8s %9s %8s %8s\n", "kind", "variant", "zones", "lines", "decoded", "symbols",
                "CPU ms/zone");
    for (const auto& [key, t] : tallies)
        std::printf("%-9s %-8s %3d/%-2d %7.1f%% %8.1f%% %7.2f%% %8.2f\n", qPrintable(key.first),
                    qPrintable(key.second), t.found, t.zones, 100.0 * t.linesRaw / t.lines,
                    100.0 * t.linesDecoded / t.lines, 100.0 * t.symbolsRight / t.symbols, t.ms / t.zones);
    return 0;
}
