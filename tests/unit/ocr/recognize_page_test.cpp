/*
 * Checks how ApplyRecognition turns an engine's PageRecognition into the word list, the plain text
 * and the word listing of a sink, and how OcrEngine reports data folders that are missing, hold no
 * models or hold unreadable ones. Pages are built by hand with Page, so the word tests need no
 * engine, while the engine tests run against a TempHome folder and its Vizor.Ini.
 */
#include "config/settings.h"
#include "core/eexception.h"
#include "ocr/recognize_page.h"
#include "qt_print.h"
#include "support/temp_home.h"

#include <array>
#include <gtest/gtest.h>

namespace {

// Text that follows the folder path in the load message when the configured data folder does not
// exist.
const QString kMissingFolderTail =
    QStringLiteral(" Geçersiz Yol\nLütfen OCR Motorunu Kurunuz veya Dosya Yolunu Düzeltiniz.");

// A page as the engine reports it: one paragraph of words, boxes in pixels.
PageRecognition Page(std::initializer_list<std::pair<const char*, QRect>> words, const char* text = "") {
    // Every character of a word gets the word's whole box, and each word records the index of its
    // first character in chars, so the word box the reader sees equals the box given here.
    PageRecognition r;
    r.plainText = QString::fromUtf8(text);
    OcrParagraph p;
    for (const auto& [word, box] : words) {
        const QString t = QString::fromUtf8(word);
        p.words.push_back({t, static_cast<int>(p.chars.size())});
        for (int i = 0; i < t.size(); ++i)
            p.chars.push_back({box.left(), box.top(), box.right(), box.bottom(), true});
    }
    r.page.blocks.push_back({OcrBlockType::Text, {p}, {}});
    return r;
}

TEST(ApplyRecognition, FillsBothViewsAndAppendsToTheWordList) {
    const PageRecognition page = Page({{"NÜFUS", QRect(QPoint(100, 100), QPoint(300, 140))},
                                       {"CÜZDANI", QRect(QPoint(340, 102), QPoint(600, 140))}},
                                      "NÜFUS CÜZDANI\n");
    Words words;
    int resolution = 300;
    StringRecognitionSink sink;
    ApplyRecognition(page, words, resolution, sink);
    EXPECT_EQ(sink.plainText, "NÜFUS CÜZDANI\n");
    // Both words become one entry whose box is their union, 100,100 to 600,140, shown halved at
    // 300 dpi as 50 50 300 70; at 150 dpi the boxes stay as given.
    EXPECT_EQ(sink.wordListing, "1. NÜFUS CÜZDANI\n[50 50 300 70]\n\n###############");
    // A second reading of the same page without emptying the list: the words come twice and the
    // first word of the second reading starts a new entry.
    ApplyRecognition(page, words, resolution, sink);
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(words[1].text, "NÜFUS CÜZDANI");
    EXPECT_TRUE(sink.wordListing.startsWith("1. NÜFUS CÜZDANI\n[50 50 300 70]\n\n2. NÜFUS CÜZDANI\n"));
}

TEST(ApplyRecognition, PageWithoutWordsLeavesListAndListingButReplacesPlainText) {
    Words words{{QStringLiteral("ESKİ"), 1, 2, 3, 4}};
    int resolution = 0;
    StringRecognitionSink sink;
    sink.plainText = QStringLiteral("old");
    sink.wordListing = QStringLiteral("old listing");
    ApplyRecognition(Page({}, ""), words, resolution, sink);
    EXPECT_EQ(sink.plainText, "");
    EXPECT_EQ(sink.wordListing, "old listing");
    EXPECT_EQ(words.size(), 1u);
}

TEST(ApplyRecognition, UnknownResolutionIsReadAndStoredAs150) {
    Words words;
    int resolution = 0;
    StringRecognitionSink sink;
    ApplyRecognition(Page({{"A", QRect(QPoint(10, 20), QPoint(30, 40))}}), words, resolution, sink);
    EXPECT_EQ(resolution, 150);
    ASSERT_EQ(words.size(), 1u);
    EXPECT_EQ((std::array{words[0].x1, words[0].y1, words[0].x2, words[0].y2}), (std::array{10, 20, 30, 40}));
}

TEST(OcrEngine, MissingDataFolderIsReportedAndTheProgramRunsOnWithoutRecognition) {
    TempHome home;
    const QString missing = home.file(QStringLiteral("yok/tessdata"));
    home.write(QStringLiteral("Vizor.Ini"),
               QStringLiteral("[Sistem]\nOCR Veri Dizini=%1\n").arg(missing).toUtf8());
    Settings settings(home.path());
    OcrEngine engine;
    const EngineLoad load = engine.LoadFromSettings(settings);
    EXPECT_FALSE(load.loaded);
    EXPECT_EQ(load.message, missing + kMissingFolderTail);
    EXPECT_FALSE(engine.IsLoaded());

    // Recognition then fails before anything changes.
    home.write(QStringLiteral("page.png"), QByteArray());
    // An empty page file exists, so the call has a file to open; it must still throw, with the
    // list, the resolution of 0 and the sink's text unchanged.
    Words words{{QStringLiteral("KALIR"), 1, 2, 3, 4}};
    int resolution = 0;
    StringRecognitionSink sink;
    EXPECT_THROW(RecognizePage(engine, home.file(QStringLiteral("page.png")), words, resolution, true, sink),
                 EException);
    EXPECT_EQ(words.size(), 1u);
    EXPECT_EQ(resolution, 0);
    EXPECT_TRUE(sink.plainText.isEmpty());
}

TEST(OcrEngine, FolderWithoutLanguageDataIsReportedOnce) {
    TempHome home;
    home.write(QStringLiteral("bos/README"), "no models here");
    OcrEngine engine;
    QString message;
    // Only a README lies in the folder, so Load fails at once and its message names the folder.
    EXPECT_FALSE(engine.Load(home.file(QStringLiteral("bos")), QString(), &message));
    EXPECT_TRUE(message.contains(home.file(QStringLiteral("bos")))) << message.toStdString();
    EXPECT_FALSE(engine.IsLoaded());
}

TEST(OcrEngine, UnreadableLanguageDataIsReportedByTheFirstRecognition) {
    TempHome home;
    home.write(QStringLiteral("bozuk/tur.traineddata"), "not a model");
    OcrEngine engine;
    QString message;
    // The models load while start-up goes on; only the missing file can be told at once.
    EXPECT_TRUE(engine.Load(home.file(QStringLiteral("bozuk")), QString(), &message));
    EXPECT_FALSE(engine.IsLoaded());
    // A small blank page is enough, since the unreadable model must make the call throw before any
    // reading.
    QImage page(40, 20, QImage::Format_Grayscale8);
    page.fill(Qt::white);
    try {
        engine.Recognize(page, OcrOptions{});
        ADD_FAILURE() << "recognised without a model";
    } catch (const EException& error) {
        EXPECT_TRUE(error.text().contains(QStringLiteral("okunamadı"))) << error.text().toStdString();
    }
}

TEST(OcrEngine, SettingsGetTheirDefaultsWrittenBack) {
    TempHome home;
    Settings settings(home.path());
    OcrEngine engine;
    const EngineLoad load = engine.LoadFromSettings(settings);
    // With no Vizor.Ini, loading uses the default data folder, succeeds, and writes that folder
    // and a log setting of 0 back into the file.
    EXPECT_TRUE(load.loaded);
    EXPECT_TRUE(load.message.isEmpty()) << load.message.toStdString();
    const QString ini = QString::fromUtf8(home.read(QStringLiteral("Vizor.Ini")));
    EXPECT_TRUE(ini.contains("OCR Veri Dizini=" + OcrEngine::DefaultDataFolder())) << ini.toStdString();
    EXPECT_TRUE(ini.contains("OCR Loglarini Tut=0")) << ini.toStdString();
    // After Shutdown the engine no longer counts as loaded.
    engine.Shutdown();
    EXPECT_FALSE(engine.IsLoaded());
}

} // namespace
