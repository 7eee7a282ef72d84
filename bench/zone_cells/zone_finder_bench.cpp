// Zones found by their look alone (FindZones), with no text model: zones of every kind the fixture generator
// makes, in the conditions that hide them from the text model's layout, found, levelled, enlarged where
// small, read cell by cell and decoded. Prints per kind and variant the share of zones read exactly and the
// processor time of finding (FindZones) and of the whole (finding, the band, the cells, decoding).
//   zone_finder_bench [COUNT [FIRST_SEED]]     seeds from 1000 (tuning); 5000 on is the validation split
#include "documents.h"
#include "ocr/zone_cells.h"
#include "ocr/zone_decoder.h"
#include "ocr/zone_finder.h"
#include "zone_conditions.h"

#include <QGuiApplication>
#include <QPainter>
#include <cstdio>
#include <ctime>
#include <functional>
#include <map>

namespace {

struct Tally {
    int zones = 0, exact = 0;
    double findMs = 0, wholeMs = 0;
};

double CpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// The document lying on a white A4 flatbed page at 300 dpi, a little off the corner.
QImage OnA4(const QImage& document) {
    QImage page(2480, 3508, QImage::Format_Grayscale8);
    page.fill(248);
    QPainter painter(&page);
    painter.drawImage(180, 240, document);
    painter.end();
    return page;
}

QStringList ByLook(const QImage& page) {
    const std::vector<FoundZone> zones = FindZones(page);
    for (std::size_t z = 0; z < zones.size() && z < 3; ++z) {
        QTransform toBand;
        const QImage band = LevelledZoneBand(page, zones[z], 16, &toBand);
        const ZoneCellReading reading = ZoneReadingOf(ReadZoneCells(band, zones[z].lines));
        const QStringList decoded = DecodeZone(reading.lines, reading.seconds);
        if (ZoneFormatOf(decoded) != ZoneFormat::Unknown &&
            ZoneChecksHeld(decoded) * 2 >= ZoneCheckCount(decoded))
            return decoded;
    }
    return {};
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 3;
    const unsigned first = argc > 2 ? static_cast<unsigned>(std::atoi(argv[2])) : 1000;
    const bool verbose = qEnvironmentVariableIsSet("VERBOSE");
    std::map<std::pair<QString, QString>, Tally> tallies;
    for (int i = 0; i < count; ++i) {
        const unsigned seed = first + static_cast<unsigned>(i);
        const int layout = static_cast<int>(seed % 3);
        const MrzPerson person = SamplePerson(seed);
        const auto kinds = ZoneDocumentKinds(person, seed, layout);
        for (const auto& [kind, render] : kinds) {
            const RenderedDocument doc = render(300);
            const int smallDpi = 80 + 10 * static_cast<int>(seed % 4);
            const std::vector<std::pair<QString, QImage>> variants = {
                {QStringLiteral("clean"), doc.image},
                {QStringLiteral("noisy"), JpegRoundTrip(AddNoise(doc.image, seed, 40), 45)},
                {QStringLiteral("blur"), JpegRoundTrip(BlurPage(doc.image, 0.4), 35)},
                {QStringLiteral("skew5"), SkewPage(doc.image, seed % 2 ? 5 : -5)},
                {QStringLiteral("pitch8-11"), render(smallDpi).image},
                {QStringLiteral("overprint"), Overprint(doc.image, seed)},
                {QStringLiteral("annotated"), AnnotateBesideZone(doc.image, seed)},
                {QStringLiteral("photo"), PhonePhoto(doc.image, 300, seed, 140 + 10 * (seed % 11))},
                {QStringLiteral("a4"), OnA4(doc.image)},
            };
            for (const auto& [variant, image] : variants) {
                const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
                Tally& t = tallies[{kind, variant}];
                const double start = CpuMs();
                const std::vector<FoundZone> found = FindZones(grey);
                t.findMs += CpuMs() - start;
                const QStringList read = ByLook(grey);
                t.wholeMs += CpuMs() - start;
                ++t.zones;
                t.exact += read == doc.zoneLines;
                if (verbose && read != doc.zoneLines)
                    std::printf("%s %s %u: %zu found\n  truth %s\n  read  %s\n", qPrintable(kind),
                                qPrintable(variant), seed, found.size(),
                                qPrintable(doc.zoneLines.join(QLatin1Char(' '))),
                                qPrintable(read.join(QLatin1Char(' '))));
            }
        }
    }
    std::printf("%-9s %-10s %7s %8s %13s %14s\n", "kind", "variant", "zones", "exact", "find CPU ms",
                "whole CPU ms");
    for (const auto& [key, t] : tallies)
        std::printf("%-9s %-10s %3d/%-3d %7.1f%% %13.2f %14.2f\n", qPrintable(key.first),
                    qPrintable(key.second), t.exact, t.zones, 100.0 * t.exact / t.zones, t.findMs / t.zones,
                    t.wholeMs / t.zones);
    return 0;
}
