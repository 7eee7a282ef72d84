// The card readers on real recognition: generated cards rendered at 300 dpi, recognised by the OCR
// layer, read into the form.
#include "core/date_rules.h"
#include "core/reading_form.h"
#include "documents.h"
#include "ocr/ocr_engine.h"
#include "ocr/recognize_page.h"
#include "qstring_printer.h"
#include "reading/card_cleaning.h"
#include "reading/card_reader.h"
#include "reading/template_alignment.h"
#include "recognition_environment.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new RecognitionEnvironment);

// settingResolution: what the scanner setting says; the file states the page's own resolution.
Words Recognise(const RenderedDocument& doc, int settingResolution = 0) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("page.png"));
    EXPECT_TRUE(doc.image.save(file));
    Words words;
    int resolution = settingResolution ? settingResolution : doc.dpi;
    StringRecognitionSink sink;
    RecognizePage(RecognitionEnvironment::engine, file, words, resolution, true, sink);
    return words;
}

QString Listing(const Words& words) {
    QString out;
    for (const Word& w : words) {
        out += QStringLiteral("  %1 @%2,%3,%4,%5\n").arg(w.text).arg(w.x1).arg(w.y1).arg(w.x2).arg(w.y2);
    }
    return out;
}

// What the reader must make of the word that recognition put under a printed value.
QString Cleaned(const QString& field, const QString& text) {
    if (field == QLatin1String("EDIT_DOGUMTARIHI")) {
        return FormatCardDate(CleanDigitText(text), QStringLiteral("."));
    }
    if (field == QLatin1String("EDIT_SERI")) {
        return CleanSeries(text);
    }
    if (field == QLatin1String("EDIT_SERINO")) {
        return CleanNumber(text);
    }
    if (field == QLatin1String("EDIT_TCNO")) {
        return IdentityNumberFrom(CleanDigitText(text));
    }
    if (field == QLatin1String("EDIT_KANGRUBU")) {
        return CardBloodGroup(text);
    }
    static const QStringList kNames = {
        QStringLiteral("EDIT_SOYADI"),   QStringLiteral("EDIT_ADI"),           QStringLiteral("EDIT_BABAADI"),
        QStringLiteral("EDIT_ANAADI"),   QStringLiteral("EDIT_DOGUMYERI"),     QStringLiteral("EDIT_NKO_IL"),
        QStringLiteral("EDIT_NKO_ILCE"), QStringLiteral("EDIT_NKO_MAHALLEKOY")};
    if (kNames.contains(field)) {
        return CardCapitals(text);
    }
    static const QStringList kDigitFields = {QStringLiteral("EDIT_TCNO"), QStringLiteral("EDIT_NKO_CILTNO"),
                                             QStringLiteral("EDIT_NKO_AILESIRANO"),
                                             QStringLiteral("EDIT_NKO_SIRANO")};
    if (kDigitFields.contains(field)) {
        return CleanDigitText(text);
    }
    return text;
}

// Recognition may misread a letter (a dotless I, "+" as "*"), which no reader can repair; what the
// reader answers for is that every field receives, cleaned by its rule, the word recognised where the
// value is printed, with captions and neighbours around it. Exact texts are counted by the card
// reading benchmark.
void ExpectEveryValueInItsEdit(const RenderedDocument& doc, const Words& words, const ReadingForm& form,
                               unsigned seed) {
    int values = 0;
    int found = 0;
    for (const PlacedText& value : doc.values) {
        if (value.field == QLatin1String("EDIT_NULL")) {
            continue;
        }
        const QPoint centre = value.box.center();
        QStringList candidates;
        for (const Word& w : words) {
            if (w.x1 <= centre.x() && centre.x() <= w.x2 && w.y1 <= centre.y() && centre.y() <= w.y2) {
                candidates.append(Cleaned(value.field, w.text));
            }
        }
        // A value that recognition lost altogether leaves nothing to place; that may happen to one or
        // two values of a card, never to most of them.
        ++values;
        if (!candidates.isEmpty()) {
            ++found;
            EXPECT_TRUE(candidates.contains(form.text(value.field)))
                << "seed " << seed << ' ' << value.field.toStdString() << " printed "
                << value.text.toStdString() << " read " << form.text(value.field).toStdString() << '\n'
                << Listing(words).toStdString();
        }
    }
    EXPECT_GE(found, values - 2) << "seed " << seed << '\n' << Listing(words).toStdString();
}

constexpr unsigned kSeeds[] = {1000, 1001, 1002, 1003};

TEST(CardRecognition, FillsEveryFieldOfCleanFrontsFromTheWordPrintedThere) {
    const CardTemplates templates = BuildCardTemplates();
    for (unsigned seed : kSeeds) {
        const RenderedDocument doc = RenderCardFront(SampleCardFront(seed), 300);
        const Words words = Recognise(doc);
        ReadingForm form;
        CardReader(form, templates, {}).ReadCardFront(words);
        ExpectEveryValueInItsEdit(doc, words, form, seed);
        EXPECT_GT(AlignTemplate(templates.front, words).average,
                  AlignTemplate(templates.back, words).average);
    }
}

TEST(CardRecognition, FillsEveryFieldOfCleanBacksFromTheWordPrintedThere) {
    const CardTemplates templates = BuildCardTemplates();
    for (unsigned seed : kSeeds) {
        const RenderedDocument doc = RenderCardBack(SampleCardBack(seed), 300);
        const Words words = Recognise(doc);
        ReadingForm form;
        CardReader(form, templates, {}).ReadCardBack(words);
        ExpectEveryValueInItsEdit(doc, words, form, seed);
        EXPECT_GT(AlignTemplate(templates.back, words).average,
                  AlignTemplate(templates.front, words).average);
    }
}

// A 200 dpi scan under the 300 dpi setting: its file states 200, states nothing (72) or wrongly states 300;
// the template is fitted at the scale of the page either way.
TEST(CardRecognition, ReadsA200DpiFrontWhateverResolutionItsFileStates) {
    const CardTemplates templates = BuildCardTemplates();
    const CardFront card = SampleCardFront(1001);
    for (const int stated : {200, 72, 300}) {
        RenderedDocument doc = RenderCardFront(card, 200);
        doc.image = StatingResolution(doc.image, stated);
        const Words words = Recognise(doc, 300);
        ReadingForm form;
        CardReader(form, templates, {}).ReadCardFront(words);
        EXPECT_EQ(form.text(QStringLiteral("EDIT_TCNO")), card.tcNo) << stated << '\n'
                                                                     << Listing(words).toStdString();
        EXPECT_EQ(form.text(QStringLiteral("EDIT_SOYADI")), card.soyadi) << stated;
        EXPECT_EQ(form.text(QStringLiteral("EDIT_ADI")), card.adi) << stated;
        EXPECT_EQ(form.text(QStringLiteral("EDIT_DOGUMTARIHI")), card.dogumTarihi) << stated;
    }
}

} // namespace
