// RecognizePage against plain Tesseract on the same images, and recognition accuracy on the fixture set.
//   ocr_bench [COUNT_PER_KIND]        figures for bench/README.md
//   ocr_bench --probe IMAGE [DPI]     the word list and plain text of one image
#include "documents.h"
#include "ocr/recognize_page.h"
#include "ocr/word_list.h"

#include <QGuiApplication>
#include <QImageReader>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <omp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <tesseract/baseapi.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// Seconds elapsed since the given point on the monotonic clock.
double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// Returns the true median: for n = 4 it is the mean of the second and third sorted values. An
// empty list gives 0.
double Median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Per image of a group: the seconds of each reading and the ratios to the reference on the same image.
struct Times {
    std::vector<double> reference, full, fast, fullRatio, fastRatio;
    // Ratios are taken per image before any median, so a ratio above 1 means ours was slower on
    // that very image.
    void add(double ref, double f, double q) {
        reference.push_back(ref);
        full.push_back(f);
        fast.push_back(q);
        fullRatio.push_back(f / ref);
        fastRatio.push_back(q / ref);
    }
};

struct Sample {
    QString kind;    // card_front, card_back, passport, td1, td2
    QString variant; // clean, noisy, skew, turn1..3
    QImage image;
    QImage upright; // the clean page, for the reference
    RenderedDocument doc;
};

// The set holds count × 5 kinds × 4 variants images: 80 for the default count of 4. Image i uses
// seed 2000 + i, and i == 0 uses the specimen person instead of a sampled one.
std::vector<Sample> BuildSet(int count) {
    std::vector<Sample> set;
    for (int i = 0; i < count; ++i) {
        const unsigned seed = 2000 + static_cast<unsigned>(i);
        const MrzPerson person = i == 0 ? IcaoSpecimen() : SamplePerson(seed);
        const std::pair<QString, RenderedDocument> docs[] = {
            {"card_front", RenderCardFront(SampleCardFront(seed), 300)},
            {"card_back", RenderCardBack(SampleCardBack(seed), 300)},
            {"passport", RenderPassport(person, 300)},
            {"td1", RenderTd1Card(person, 300)},
            {"td2", RenderTd2Card(person, 300)},
        };
        for (const auto& [kind, doc] : docs) {
            // Every sample keeps the clean render as upright, so the reference always reads an
            // unspoiled page while ours reads the spoiled one.
            set.push_back({kind, "clean", doc.image, doc.image, doc});
            set.push_back({kind, "noisy", JpegRoundTrip(AddNoise(doc.image, seed, 40), 45), doc.image, doc});
            // The skew sign alternates per i. The turn count cycles 1, 2, 3, 1 for i = 0, 1, 2, 3.
            set.push_back({kind, "skew", SkewPage(doc.image, i % 2 ? 1.5 : -1.5), doc.image, doc});
            const int turns = 1 + i % 3;
            set.push_back(
                {kind, QStringLiteral("turn%1").arg(turns), TurnPage(doc.image, turns), doc.image, doc});
        }
    }
    return set;
}

// Tesseract alone, as a program would call it with no layer around it: Turkish model, automatic page
// segmentation, plain text and words.
struct Reference {
    tesseract::TessBaseAPI api;
    Reference() {
        api.Init(OcrEngine::DefaultDataFolder().toLocal8Bit().constData(), "tur", tesseract::OEM_LSTM_ONLY);
        api.SetPageSegMode(tesseract::PSM_AUTO);
    }
    int run(const QImage& image) {
        // With zero active levels, Tesseract's OpenMP parallel regions run on one thread.
        omp_set_max_active_levels(0);
        const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
        // One byte per pixel; bytesPerLine is passed because QImage rows may be padded past the
        // width.
        api.SetImage(grey.constBits(), grey.width(), grey.height(), 1, static_cast<int>(grey.bytesPerLine()));
        api.SetSourceResolution(300);
        api.Recognize(nullptr);
        // The plain text is produced and freed, so the reference pays for the text a caller would
        // ask for, as ours does.
        delete[] api.GetUTF8Text();
        int words = 0;
        std::unique_ptr<tesseract::ResultIterator> it(api.GetIterator());
        if (it && !it->Empty(tesseract::RIL_WORD)) {
            do {
                int l, t, r, b;
                // The box is read for each word, the work a caller of the word list does; the
                // count is the return value.
                it->BoundingBox(tesseract::RIL_WORD, &l, &t, &r, &b);
                ++words;
            } while (it->Next(tesseract::RIL_WORD));
        }
        return words;
    }
};

struct Ours {
    OcrEngine engine;
    bool showBlocks = false;
    Ours() {
        QString message;
        if (!engine.Load(OcrEngine::DefaultDataFolder(), QString(), &message))
            std::fprintf(stderr, "%s\n", qPrintable(message));
    }
    // Recognition runs at 300 dpi in the chosen mode, and ApplyRecognition turns the result into
    // Words. Orientation and plain text are written only when their pointers are given.
    Words run(const QImage& image, bool fast, int* orientation = nullptr, QString* text = nullptr) {
        OcrOptions options;
        options.fast = fast;
        options.dpi = 300;
        const PageRecognition r = engine.Recognize(image, options);
        if (showBlocks)
            for (const OcrBlock& b : r.page.blocks)
                std::printf("block type %d: %zu paragraphs, %zu cells\n", static_cast<int>(b.type),
                            b.paragraphs.size(), b.cells.size());
        Words words;
        int resolution = 300;
        StringRecognitionSink sink;
        ApplyRecognition(r, words, resolution, sink);
        if (orientation)
            *orientation = r.orientation;
        if (text)
            *text = r.plainText;
        return words;
    }
};

int Probe(const QString& file, int dpi) {
    QImageReader reader(file);
    QImage image = reader.read();
    // The name "table" replaces the image with a rendered four-row table.
    if (file == QLatin1String("table"))
        image = RenderTablePage({{"AD", "SOYAD", "ODA"},
                                 {"MEHMET", "YILMAZ", "101"},
                                 {"AYŞE", "KAYA", "102"},
                                 {"ALİ", "DEMİR", "103"}},
                                300)
                    .image;
    Ours ours;
    ours.showBlocks = qEnvironmentVariableIsSet("OCR_BENCH_VERBOSE");
    // Full mode runs first, then fast mode, each timed and printed with its word listing and plain
    // text.
    for (bool fast : {false, true}) {
        const auto start = Clock::now();
        int orientation = 0;
        QString text;
        const Words words = ours.run(image, fast, &orientation, &text);
        (void)dpi;
        std::printf("== %s mode: %.3f s, orientation %d\n%s\n-- plain text --\n%s\n", fast ? "fast" : "full",
                    Seconds(start), orientation, qPrintable(WordListing(words)), qPrintable(text));
    }
    return 0;
}

// A hit needs one word equal to the whole text. A zone line must come back as a single word, and
// the comparison is case-sensitive.
bool HasWord(const Words& words, const QString& text) {
    for (const Word& w : words)
        if (w.text == text)
            return true;
    return false;
}

// Peak resident memory of a workload run in a child process, in MB.
template <typename F> double PeakMegabytes(F work) {
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        work();
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        const long kb = usage.ru_maxrss;
        (void)!write(fds[1], &kb, sizeof kb);
        // _exit ends the child without running atexit handlers or destructors of the parent's
        // copied objects.
        _exit(0);
    }
    close(fds[1]);
    long kb = -1;
    (void)!read(fds[0], &kb, sizeof kb);
    close(fds[0]);
    waitpid(pid, nullptr, 0);
    return kb / 1024.0;
}

} // namespace

int main(int argc, char** argv) {
    // The offscreen platform lets QGuiApplication start without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc >= 3 && QByteArray(argv[1]) == "--probe")
        return Probe(QString::fromLocal8Bit(argv[2]), argc > 3 ? std::atoi(argv[3]) : 300);
    const int count = argc > 1 ? std::atoi(argv[1]) : 4;
    const bool verbose = qEnvironmentVariableIsSet("OCR_BENCH_VERBOSE");
    const std::vector<Sample> set = BuildSet(count);
    std::printf("fixture set: %zu images (%d per kind and variant), 300 dpi\n\n", set.size(), count);

    // Time: each image through the reference and both modes of ours, the order turned image by image, so
    // drift of the machine hits all alike; medians per image are printed.
    Reference reference;
    Ours ours;
    std::map<QString, Times> times, kindTimes;
    Times allTimes;
    std::map<QString, int> images;
    // One unmeasured reading each first: the first call of an engine pays for its lazy set-up.
    reference.run(set.front().upright);
    ours.run(set.front().image, false);
    ours.run(set.front().image, true);
    struct Tally {
        int fields = 0, fieldsExact = 0, zones = 0, zonesExact = 0, turned = 0, orientationRight = 0;
    };
    std::map<QString, Tally> full, fast;
    for (size_t index = 0; index < set.size(); ++index) {
        const Sample& s = set[index];
        // turn1 to turn3 are grouped as "turned" for timing and accuracy; the full variant name
        // stays available for the orientation check.
        const QString variant =
            s.variant.startsWith(QLatin1String("turn")) ? QStringLiteral("turned") : s.variant;
        double seconds[3] = {}; // reference, full, fast
        for (size_t step = 0; step < 3; ++step) {
            // The start shifts with each image: image 0 runs reference, full, fast; image 1 runs
            // full, fast, reference; image 2 runs fast, reference, full.
            const size_t which = (index + step) % 3;
            if (which == 0) {
                const auto t0 = Clock::now();
                reference.run(s.upright);
                seconds[0] = Seconds(t0);
                continue;
            }
            const bool isFast = which == 2;
            int orientation = 0;
            const auto t0 = Clock::now();
            const Words words = ours.run(s.image, isFast, &orientation);
            seconds[which] = Seconds(t0);
            // Only ours is scored for accuracy, per mode and per grouped variant; the reference is
            // timed only.
            Tally& t = (isFast ? fast : full)[variant];
            for (const PlacedText& v : s.doc.values) {
                ++t.fields;
                t.fieldsExact += HasWord(words, v.text);
            }
            for (const QString& line : s.doc.zoneLines) {
                ++t.zones;
                t.zonesExact += HasWord(words, line);
                if (verbose && !HasWord(words, line)) {
                    QString got;
                    for (const Word& w : words)
                        if (w.text.size() >= 28 && w.text.count(QLatin1Char('<')) > 0)
                            got += w.text + QLatin1Char(' ');
                    std::printf("  zone miss %s %s %s: want %s got %s\n", qPrintable(s.kind),
                                qPrintable(s.variant), isFast ? "fast" : "full", qPrintable(line),
                                qPrintable(got));
                }
            }
            if (verbose)
                for (const PlacedText& v : s.doc.values)
                    if (!HasWord(words, v.text))
                        std::printf("  field miss %s %s %s: %s\n", qPrintable(s.kind), qPrintable(s.variant),
                                    isFast ? "fast" : "full", qPrintable(v.text));
            if (variant == QLatin1String("turned")) {
                ++t.turned;
                // mid(4) drops "turn", so "turn2" gives 2; only an exact orientation match is
                // counted.
                const int turns = s.variant.mid(4).toInt();
                const int want = turns == 1 ? 1 : turns == 3 ? 2 : 3;
                t.orientationRight += orientation == want;
                if (verbose && orientation != want)
                    std::printf("  orientation %s %s %s: want %d got %d\n", qPrintable(s.kind),
                                qPrintable(s.variant), isFast ? "fast" : "full", want, orientation);
            }
        }
        // Every image adds to its variant and to the overall group; only clean images add to the
        // per-kind groups.
        times[variant].add(seconds[0], seconds[1], seconds[2]);
        allTimes.add(seconds[0], seconds[1], seconds[2]);
        if (variant == QLatin1String("clean"))
            kindTimes[s.kind].add(seconds[0], seconds[1], seconds[2]);
        images[variant]++;
    }
    std::printf(
        "Time per image, seconds, medians (reference = plain Tesseract on the upright page, same run;\n"
        "ratio = median of the images' own ratios)\n");
    std::printf("%-8s %6s %10s %10s %8s %10s %8s\n", "variant", "images", "reference", "ours full", "ratio",
                "ours fast", "ratio");
    const auto printTimes = [](const char* name, size_t n, const Times& t) {
        std::printf("%-8s %6zu %10.3f %10.3f %8.2f %10.3f %8.2f\n", name, n, Median(t.reference),
                    Median(t.full), Median(t.fullRatio), Median(t.fast), Median(t.fastRatio));
    };
    for (const auto& [variant, n] : images)
        printTimes(qPrintable(variant), static_cast<size_t>(n), times[variant]);
    printTimes("all", set.size(), allTimes);
    std::printf("\n");

    std::printf("Clean pages by kind: median ratio full, median ratio fast\n");
    for (const auto& [kind, t] : kindTimes)
        std::printf("%-10s %8.2f %8.2f\n", qPrintable(kind), Median(t.fullRatio), Median(t.fastRatio));
    std::printf("\n");

    std::printf("Accuracy (exact words of the word list)\n");
    std::printf("%-8s %-5s %16s %16s %12s\n", "variant", "mode", "card/page fields", "zone lines",
                "orientation");
    for (const auto& [variant, n] : images) {
        for (bool isFast : {false, true}) {
            const Tally& t = (isFast ? fast : full)[variant];
            // max(1, …) keeps an empty tally at 0% instead of dividing by zero.
            std::printf("%-8s %-5s %7d/%-4d%4.0f%% %7d/%-4d%4.0f%% %7d/%-4d\n", qPrintable(variant),
                        isFast ? "fast" : "full", t.fieldsExact, t.fields,
                        100.0 * t.fieldsExact / std::max(1, t.fields), t.zonesExact, t.zones,
                        100.0 * t.zonesExact / std::max(1, t.zones), t.orientationRight, t.turned);
        }
    }

    // The first sample is image 0's clean card front.
    const QImage card = set.front().upright;
    const double refMb = PeakMegabytes([&] {
        Reference r;
        r.run(card);
    });
    const double oursMb = PeakMegabytes([&] {
        Ours o;
        // The quarter-turned copy makes ours run through its orientation handling as well.
        o.run(TurnPage(card, 1), false);
    });
    std::printf("\nPeak memory (one card; ours on a quarter-turned copy): reference %.0f MB, ours %.0f MB, "
                "ratio %.2f\n",
                refMb, oursMb, oursMb / refMb);
    return 0;
}
