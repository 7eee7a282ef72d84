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
#include <vector>

namespace {

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double printMs(const CardValues& values, const QString& pdf) {
    QElapsedTimer timer;
    timer.start();
    WriteCardPdf(BindCard(BuiltInRegistrationCard(), values), pdf);
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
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
    printMs(withSides, pdf); // unmeasured: fonts and caches
    std::vector<double> ours;
    std::vector<double> reference;
    for (int round = 0; round < rounds; ++round) {
        if (round % 2) {
            ours.push_back(printMs(withSides, pdf));
            reference.push_back(printMs(bare, pdf));
        } else {
            reference.push_back(printMs(bare, pdf));
            ours.push_back(printMs(withSides, pdf));
        }
    }
    std::printf("sides %dx%d and %dx%d px at 300 dpi, %d rounds\n", front.image.width(), front.image.height(),
                back.image.width(), back.image.height(), rounds);
    std::printf("card with both sides to PDF: %.1f ms (median)\n", median(ours));
    std::printf("card without pictures (reference): %.1f ms (median)\n", median(reference));
    std::printf("ratio: %.2f\n", median(ours) / median(reference));
    return 0;
}
