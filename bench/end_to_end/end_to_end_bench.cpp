// The whole program on one page against the command-line Tesseract on the same page: process start, model
// loading, recognition, and for Vizor the reading, the archive image and the saved record. The runs
// alternate, each Vizor run in a fresh program folder, empty ("new": the first start writes every setting
// and creates the database) or with the settings and database of an earlier run ("used"); medians of wall
// time, CPU time and the child's peak resident memory are printed with the ratio Vizor / Tesseract.
//   end_to_end_bench [RUNS] [IMAGE ...]        (default: 7 runs of the committed card front and passport)
#include "child_run.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

namespace {

struct Samples {
    std::vector<double> seconds, cpuSeconds, megabytes;
    void add(const ChildRun& run) {
        seconds.push_back(run.seconds);
        cpuSeconds.push_back(run.cpuSeconds);
        megabytes.push_back(run.peakMegabytes);
    }
};

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// A failed run would measure an error path, so it ends the benchmark.
ChildRun RunVizor(const QString& image, const QString& installedFrom = {}) {
    const VizorReading reading = ReadWithVizor(image, installedFrom);
    if (reading.run.exitCode != 0 || !reading.record.contains(QStringLiteral("KIMLIKID"))) {
        std::fprintf(stderr, "vizor failed on %s (exit %d): %s\n", qPrintable(image), reading.run.exitCode,
                     qPrintable(reading.errors));
        std::exit(1);
    }
    return reading.run;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The reference runs single-threaded as the program's own engine does (it turns OpenMP off itself).
    qputenv("OMP_THREAD_LIMIT", "1");
    QStringList arguments = QCoreApplication::arguments().mid(1);
    const int runs =
        !arguments.isEmpty() && arguments.first().toInt() > 0 ? arguments.takeFirst().toInt() : 7;
    if (arguments.isEmpty()) {
        for (const char* name : {"card_front.png", "passport_td3.png"}) {
            arguments << QStringLiteral(VIZOR_SOURCE_DIR "/tests/fixtures/images/") +
                             QString::fromLatin1(name);
        }
    }
    QTemporaryDir work;
    // A program folder after one reading: what a front desk that has used Vizor before starts with.
    QTemporaryDir installed;
    InstallByReading(arguments.first(), installed.path());

    std::printf("%d runs per program and image, alternating, OMP_THREAD_LIMIT=1; medians\n\n", runs);
    std::printf("%-18s %-10s %8s %8s %9s\n", "image", "program", "wall s", "cpu s", "peak MB");
    for (const QString& image : arguments) {
        // Unmeasured first runs bring the models and libraries into the page cache for both.
        RunTesseract(image, work.path());
        RunVizor(image);
        Samples tesseract, firstStart, installedStart;
        for (int i = 0; i < runs; ++i) {
            // Rotating which goes first evens out what one run leaves behind for the next.
            const std::function<void()> steps[3] = {
                [&] { tesseract.add(RunTesseract(image, work.path())); },
                [&] { firstStart.add(RunVizor(image)); },
                [&] { installedStart.add(RunVizor(image, installed.path())); }};
            for (int k = 0; k < 3; ++k) {
                steps[(i + k) % 3]();
            }
        }
        const double t[3] = {Median(tesseract.seconds), Median(tesseract.cpuSeconds),
                             Median(tesseract.megabytes)};
        const QString name = QFileInfo(image).fileName();
        std::printf("%-18s %-10s %8.3f %8.3f %9.1f\n", qPrintable(name), "tesseract", t[0], t[1], t[2]);
        for (const auto& [label, vizor] :
             {std::pair{"vizor new", &firstStart}, std::pair{"vizor used", &installedStart}}) {
            const double v[3] = {Median(vizor->seconds), Median(vizor->cpuSeconds), Median(vizor->megabytes)};
            std::printf("%-18s %-10s %8.3f %8.3f %9.1f\n", "", label, v[0], v[1], v[2]);
            std::printf("%-18s %-10s %8.2f %8.2f %9.2f   (goal for wall time: at most 1.30)\n", "", "  ratio",
                        v[0] / t[0], v[1] / t[1], v[2] / t[2]);
        }
    }
    return 0;
}
