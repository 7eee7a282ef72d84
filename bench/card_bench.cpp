// Registration card to PDF: binding the built-in card to a record with both document sides scanned at
// 300 dpi (colour JPEG, as the archive keeps them) and writing the PDF, against writing the same card
// without pictures in the same run, in alternating rounds; medians of the rounds are printed.
//   card_bench [ROUNDS]   (default 15)
#include "documents.h"
#include "output/card_binding.h"
#include "output/card_rendering.h"
#include "output/registration_card_template.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

namespace {

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Processor time of this process and of the PDF writer it starts, in ms: on a machine shared with
// other work it moves far less than the wall-clock time.
double cpuMs() {
    double ms = 0;
    for (int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
        rusage usage{};
        getrusage(who, &usage);
        ms += (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
              (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    }
    return ms;
}

struct Timing {
    double wallMs;
    double cpuMs;
};

Timing print(const CardValues& values, const QString& pdf) {
    QElapsedTimer timer;
    const double cpuBefore = cpuMs();
    timer.start();
    WriteCardPdf(BindCard(BuiltInRegistrationCard(), values), pdf);
    return {static_cast<double>(timer.nsecsElapsed()) / 1e6, cpuMs() - cpuBefore};
}

QString saveSide(const QImage& grey, const QString& path) {
    // The archive keeps sides in colour.
    grey.convertToFormat(QImage::Format_RGB32).save(path, "JPG", 90);
    return path;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 15;
    QTemporaryDir dir;
    CardValues bare{{}, QDateTime::currentDateTime(), 1};
    bare.fields.insert(QStringLiteral("ADI"), QStringLiteral("AYŞE NUR"));
    bare.fields.insert(QStringLiteral("SOYADI"), QStringLiteral("ÇAĞLAR"));
    CardValues withSides = bare;
    const RenderedDocument front = RenderCardFront(SampleCardFront(1), 300);
    const RenderedDocument back = RenderCardBack(SampleCardBack(1), 300);
    withSides.fields.insert(QStringLiteral("ONYUZ"),
                            saveSide(front.image, dir.filePath(QStringLiteral("on.jpg"))));
    withSides.fields.insert(QStringLiteral("ARKAYUZ"),
                            saveSide(back.image, dir.filePath(QStringLiteral("arka.jpg"))));
    const QString pdf = dir.filePath(QStringLiteral("card.pdf"));
    print(withSides, pdf); // unmeasured: fonts and caches
    std::vector<double> ours;
    std::vector<double> reference;
    std::vector<double> oursCpu;
    std::vector<double> referenceCpu;
    auto run = [&](const CardValues& values, std::vector<double>& wall, std::vector<double>& cpu) {
        const Timing t = print(values, pdf);
        wall.push_back(t.wallMs);
        cpu.push_back(t.cpuMs);
    };
    for (int round = 0; round < rounds; ++round) {
        if (round % 2) {
            run(withSides, ours, oursCpu);
            run(bare, reference, referenceCpu);
        } else {
            run(bare, reference, referenceCpu);
            run(withSides, ours, oursCpu);
        }
    }
    std::printf("sides %dx%d and %dx%d px at 300 dpi, %d rounds\n", front.image.width(), front.image.height(),
                back.image.width(), back.image.height(), rounds);
    std::printf("card with both sides to PDF: %.1f ms wall, %.1f ms processor (medians)\n", median(ours),
                median(oursCpu));
    std::printf("card without pictures (reference): %.1f ms wall, %.1f ms processor (medians)\n",
                median(reference), median(referenceCpu));
    std::printf("ratio: %.2f wall, %.2f processor\n", median(ours) / median(reference),
                median(oursCpu) / median(referenceCpu));
    return 0;
}
