// Field accuracy of the card readers on the fixture cards: clean, noisy, skewed and turned pages at
// 300 dpi, recognised by the OCR layer and read into the form. Prints, per variant and per field, the
// share of fields that came out exactly as printed.
//   card_reading_bench [COUNT_PER_SIDE] [--full]     (--full: recognition without fast mode)
#include "core/guest_record.h"
#include "core/reading_form.h"
#include "documents.h"
#include "field_tally.h"
#include "ocr/ocr_engine.h"
#include "ocr/recognize_page.h"
#include "reading/card_reader.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <map>

namespace {

// One named form of a rendered page, fed to recognition under that name.
struct Variant {
    QString name;
    QImage image;
};

// Four forms of the same page. The seed sets the skew direction (odd +1.5, even −1.5) and the
// number of quarter turns from 1 to 3: seed 3001 gives +1.5 and 1 + 3001 % 3 = 2 turns.
std::vector<Variant> Variants(const QImage& clean, unsigned seed) {
    return {{QStringLiteral("clean"), clean},
            {QStringLiteral("noisy"), JpegRoundTrip(AddNoise(clean, seed, 40), 45)},
            {QStringLiteral("skew"), SkewPage(clean, seed % 2 ? 1.5 : -1.5)},
            {QStringLiteral("turned"), TurnPage(clean, 1 + static_cast<int>(seed % 3))}};
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The first argument is read as the count only when it does not start with '-'. So "--full"
    // alone keeps the default of 5.
    const int count = argc > 1 && argv[1][0] != '-' ? std::atoi(argv[1]) : 5;
    // --full is recognised only as the last argument; anything else leaves fast mode on.
    const bool fast = !(argc > 1 && std::strcmp(argv[argc - 1], "--full") == 0);

    OcrEngine engine;
    QString message;
    // If the OCR data cannot be loaded, the message goes to stderr and the run ends with 1.
    if (!engine.Load(OcrEngine::DefaultDataFolder(), QString(), &message)) {
        std::fprintf(stderr, "%s\n", qPrintable(message));
        return 1;
    }
    QTemporaryDir dir;
    // Every variant is written to this one file and recognised from it, so each save overwrites
    // the previous page.
    const QString file = dir.filePath(QStringLiteral("page.png"));
    const CardTemplates templates = BuildCardTemplates();

    std::map<QString, Tally> byVariant;
    std::map<QString, std::map<QString, Tally>> byField; // variant -> field
    for (int i = 0; i < count; ++i) {
        // Seeds from 3000 upward make the sample cards and their variants the same on every run.
        const unsigned seed = 3000 + static_cast<unsigned>(i);
        for (bool front : {true, false}) {
            const RenderedDocument doc = front ? RenderCardFront(SampleCardFront(seed), 300)
                                               : RenderCardBack(SampleCardBack(seed), 300);
            for (const Variant& v : Variants(doc.image, seed)) {
                v.image.save(file);
                Words words;
                int resolution = 300;
                StringRecognitionSink sink;
                RecognizePage(engine, file, words, resolution, fast, sink);
                const CardReader reader(templates);
                GuestRecord record;
                // The reader's return value is ignored; the fields are judged only by what ends up
                // in the form.
                static_cast<void>(front ? reader.readFront(words, record) : reader.readBack(words, record));
                ReadingForm form;
                ShowRecordInForm(record, form);
                for (const PlacedText& value : doc.values) {
                    // Values printed for EDIT_NULL are not counted.
                    if (value.field == QLatin1String("EDIT_NULL")) {
                        continue;
                    }
                    // A field counts as right only on an exact string match with the printed text.
                    const bool ok = form.text(value.field) == value.text;
                    byVariant[v.name].add(ok);
                    byField[v.name][value.field].add(ok);
                    if (!ok) {
                        std::printf("miss %-6s seed %u %-20s printed %-14s read %s\n", qPrintable(v.name),
                                    seed, qPrintable(value.field), qPrintable(value.text),
                                    qPrintable(form.text(value.field)));
                    }
                }
            }
        }
    }

    // The columns follow the std::map order of the variant names, and the same order is used in
    // every row below.
    std::printf("\nrecognition mode: %s, %d cards per side\n\n%-22s", fast ? "fast" : "full", count, "field");
    for (const auto& [variant, tally] : byVariant) {
        std::printf(" %8s", qPrintable(variant));
    }
    std::printf("\n");
    // The rows are the fields seen on the clean pages, looked up in each variant.
    for (const auto& [field, tally] : byField[QStringLiteral("clean")]) {
        std::printf("%-22s", qPrintable(field));
        for (const auto& [variant, unused] : byVariant) {
            std::printf(" %7.0f%%", byField[variant][field].percent());
        }
        std::printf("\n");
    }
    std::printf("%-22s", "all fields");
    for (const auto& [variant, tally] : byVariant) {
        std::printf(" %7.1f%%", tally.percent());
    }
    std::printf("\n");
    engine.Shutdown();
    return 0;
}
