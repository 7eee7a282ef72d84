// Finding the document on the page: how often an outline is found, and the time it takes against a plain
// copy of the page into grey (the least any reading does with it), on the fixture generator's pages. Times
// are the thread's processor time, which the other work on a shared machine disturbs least.
//
//   outline_bench COUNT [FIRST_SEED] [DIR]   documents per kind (seeds from 1000 unless given); DIR receives
//                                            every flattened document, to look at
//   outline_bench --flatten PICTURE OUT      the document found on one picture, squared, into OUT
//
// Prints, per kind and condition, the pages whose document was found (flatbed pages and hand-held
// photographs should all be; plain scans, where the document fills the page, none) and the median
// milliseconds of FindDocumentOutline and of FlattenDocument.
#include "capture/document_outline.h"
#include "documents.h"
#include "page_conditions.h"

#include <QGuiApplication>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <map>
#include <vector>

namespace {

struct Tally {
    int found = 0, pages = 0;
    std::vector<double> findMs, flattenMs, copyMs;
};

double Median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

int StatedDpi(const QImage& image) {
    const int dpi = static_cast<int>(std::lround(image.dotsPerMeterX() * 0.0254));
    return dpi >= 100 && dpi <= 2400 ? dpi : 0;
}

double CpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

void Measure(const QImage& page, Tally& tally, const QString& dump) {
    double start = CpuMs();
    const QImage grey = page.convertToFormat(QImage::Format_Grayscale8).copy();
    tally.copyMs.push_back(CpuMs() - start);
    start = CpuMs();
    const auto outline = FindDocumentOutline(grey, StatedDpi(page));
    tally.findMs.push_back(CpuMs() - start);
    ++tally.pages;
    if (!outline)
        return;
    ++tally.found;
    start = CpuMs();
    const QImage flat = FlattenDocument(grey, *outline);
    tally.flattenMs.push_back(CpuMs() - start);
    if (!dump.isEmpty())
        flat.save(dump + QStringLiteral(".png"));
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc == 4 && QByteArray(argv[1]) == "--flatten") {
        const QImage picture(QString::fromLocal8Bit(argv[2]));
        const auto outline = FindDocumentOutline(picture, StatedDpi(picture));
        if (!outline) {
            std::printf("no outline\n");
            return 1;
        }
        for (const QPointF& c : outline->corners)
            std::printf("(%.0f, %.0f) ", c.x(), c.y());
        std::printf("%dx%d at %d dpi\n", outline->flatSize.width(), outline->flatSize.height(), outline->dpi);
        return FlattenDocument(picture, *outline).save(QString::fromLocal8Bit(argv[3])) ? 0 : 1;
    }
    const int count = argc > 1 ? std::atoi(argv[1]) : 3;
    const unsigned first = argc > 2 ? static_cast<unsigned>(std::atoi(argv[2])) : 1000;
    const QString dumpFolder = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
    using Render = std::function<RenderedDocument(unsigned, int)>;
    const std::vector<std::pair<const char*, Render>> kinds = {
        {"card front", [](unsigned s, int l) { return RenderCardFront(SampleCardFront(s), 300, l); }},
        {"card back", [](unsigned s, int l) { return RenderCardBack(SampleCardBack(s), 300, l); }},
        {"passport", [](unsigned s, int l) { return RenderPassport(SamplePerson(s), 300, l); }},
        {"TD1 card",
         [](unsigned s, int l) { return RenderTd1Card(AsTurkishIdCard(SamplePerson(s), s), 300, l); }},
        {"TD2 card",
         [](unsigned s, int l) { return RenderTd2Card(AsGermanIdCard(SamplePerson(s)), 300, l); }},
    };
    const std::vector<std::pair<const char*, std::function<QImage(const QImage&, unsigned)>>> conditions = {
        {"plain", [](const QImage& p, unsigned) { return p; }},
        {"flatbed", [](const QImage& p, unsigned s) { return FlatbedPage(p, 300, s); }},
        {"handheld", [](const QImage& p, unsigned s) { return HandheldPhoto(p, 300, s); }},
        {"photo", [](const QImage& p, unsigned s) { return PhonePhoto(p, 300, s, 140 + 10 * (s % 11)); }},
    };
    std::printf("%-11s %-9s %7s %9s %10s %9s\n", "kind", "page", "found", "find ms", "flatten ms", "copy ms");
    for (const auto& [kind, render] : kinds) {
        std::map<const char*, Tally> tallies;
        for (int i = 0; i < count; ++i) {
            const unsigned seed = first + static_cast<unsigned>(i);
            const QImage page = render(seed, static_cast<int>(seed % 3)).image;
            for (const auto& [name, condition] : conditions) {
                const QString dump = dumpFolder.isEmpty() ? QString()
                                                          : QStringLiteral("%1/%2_%3_%4")
                                                                .arg(dumpFolder, QString::fromLatin1(kind))
                                                                .arg(seed)
                                                                .arg(QString::fromLatin1(name));
                Measure(condition(page, seed), tallies[name], dump);
            }
        }
        for (const auto& [name, condition] : conditions) {
            const Tally& t = tallies[name];
            std::printf("%-11s %-9s %3d/%-3d %9.1f %10.1f %9.1f\n", kind, name, t.found, t.pages,
                        Median(t.findMs), Median(t.flattenMs), Median(t.copyMs));
        }
    }
    return 0;
}
