// Cost of the scanner intake's own image work on one page (frame assembly, white-border crop, quarter
// turn) against the archive JPEG of the same card that every scan writes anyway, measured alternately
// in the same run.
#include "capture/image_operations.h"
#include "capture/sane_frames.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// A card-sized colour page at the given resolution on a white scanner bed, as rows of RGB bytes.
QImage scannedPage(int dpi) {
    const int width = static_cast<int>(80 / 25.4 * dpi);
    const int height = static_cast<int>(100 / 25.4 * dpi);
    QImage bed(width, height, QImage::Format_RGB888);
    bed.fill(Qt::white);
    QPainter painter(&bed);
    const QRect card(width / 10, height / 10, static_cast<int>(85.6 / 25.4 * dpi * 0.8),
                     static_cast<int>(54 / 25.4 * dpi));
    painter.fillRect(card, QColor(200, 215, 235));
    painter.setPen(Qt::black);
    QFont font = painter.font();
    font.setPixelSize(dpi / 8);
    painter.setFont(font);
    for (int line = 0; line < 8; ++line) {
        painter.drawText(card.left() + dpi / 10, card.top() + (line + 1) * dpi / 5,
                         QStringLiteral("SOYADI ADI 12345678901"));
    }
    return bed;
}

double seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

} // namespace

int main(int argc, char** argv) {
    // Text on the page needs fonts, and fonts need an application; no screen is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    std::printf("%-8s %12s %12s %8s\n", "dpi", "archive ms", "intake ms", "ratio");
    for (int dpi : {150, 300, 600}) {
        const QImage page = scannedPage(dpi);
        SANE_Parameters parameters{};
        parameters.format = SANE_FRAME_RGB;
        parameters.last_frame = SANE_TRUE;
        parameters.depth = 8;
        parameters.pixels_per_line = page.width();
        parameters.lines = page.height();
        parameters.bytes_per_line = 3 * page.width();
        const QImage card = RotateImage(CropWhiteBorder(page), 90);
        std::vector<double> reference;
        std::vector<double> ours;
        for (int round = 0; round < rounds; ++round) {
            auto start = Clock::now();
            QBuffer jpeg;
            jpeg.open(QIODevice::WriteOnly);
            card.save(&jpeg, "JPG");
            reference.push_back(seconds(Clock::now() - start));

            start = Clock::now();
            SaneFrames frames(qint64(256) * 1024 * 1024);
            frames.beginFrame(parameters);
            for (int y = 0; y < page.height(); ++y) {
                frames.append(page.constScanLine(y), parameters.bytes_per_line);
            }
            const QImage intake = RotateImage(CropWhiteBorder(frames.image()), 90);
            ours.push_back(seconds(Clock::now() - start));
            if (intake.isNull()) {
                return 1;
            }
        }
        std::sort(reference.begin(), reference.end());
        std::sort(ours.begin(), ours.end());
        const double r = reference[reference.size() / 2];
        const double o = ours[ours.size() / 2];
        std::printf("%-8d %12.1f %12.1f %8.2f\n", dpi, r * 1000, o * 1000, o / r);
    }
    return 0;
}
