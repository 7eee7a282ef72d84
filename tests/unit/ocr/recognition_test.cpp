// Real recognition of the committed sample pages.
#include "capture/image_operations.h"
#include "config/settings.h"
#include "core/cancel_token.h"
#include "core/eexception.h"
#include "documents.h"
#include "ocr/recognize_in_background.h"
#include "ocr/recognize_page.h"
#include "ocr/time_limited_work.h"
#include "qt_print.h"
#include "support/temp_home.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <condition_variable>
#include <cstdio>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <leptonica/allheaders.h>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace {

struct Expected {
    int dpi = 300;
    std::vector<std::pair<QString, QRect>> values; // text, box in grid units
    QStringList zoneLines;
};

QString Sample(const char* name) {
    return QStringLiteral(VIZOR_SOURCE_DIR "/tests/fixtures/images/") + QLatin1String(name);
}

Expected ReadExpected(const char* name) {
    Expected e;
    QFile file(Sample(name) + QStringLiteral(".txt"));
    if (!file.open(QIODevice::ReadOnly))
        return e;
    static const QRegularExpression value(
        QStringLiteral("^value [^=]*=(.*) @(-?\\d+),(-?\\d+),(-?\\d+),(-?\\d+)$"));
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("dpi=")))
            e.dpi = line.mid(4).toInt();
        else if (line.startsWith(QLatin1String("zone=")))
            e.zoneLines << line.mid(5);
        else if (const auto m = value.match(line); m.hasMatch())
            e.values.push_back({m.captured(1), QRect(QPoint(m.captured(2).toInt(), m.captured(3).toInt()),
                                                     QPoint(m.captured(4).toInt(), m.captured(5).toInt()))});
    }
    return e;
}

const Word* Find(const Words& words, const QString& text) {
    for (const Word& w : words)
        if (w.text == text)
            return &w;
    return nullptr;
}

// True when every value of the card front's sample is among the words.
::testing::AssertionResult HasCardFrontValues(const Words& words) {
    const Expected expected = ReadExpected("card_front");
    for (const auto& [text, box] : expected.values)
        if (Find(words, text) == nullptr)
            return ::testing::AssertionFailure() << text.toStdString() << " not read";
    return expected.values.empty() ? ::testing::AssertionFailure() << "no values expected"
                                   : ::testing::AssertionSuccess();
}

class Recognition : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "ocr_recognition_test";
        static char* argv[] = {name, nullptr};
        // Rendering the fixture pages needs a GUI application; the offscreen platform will do.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        if (!QCoreApplication::instance())
            app_ = new QGuiApplication(argc, argv);
        engine_ = new OcrEngine;
        QString message;
        ASSERT_TRUE(engine_->Load(OcrEngine::DefaultDataFolder(), QString(), &message))
            << message.toStdString();
    }
    static void TearDownTestSuite() {
        delete engine_;
        engine_ = nullptr;
        delete app_;
        app_ = nullptr;
    }

    // RecognizePage on a file, as the reading driver calls it.
    int Recognize(const QString& file, int dpi, Words& words, StringRecognitionSink& sink, bool fast = true) {
        int resolution = dpi;
        return RecognizePage(*engine_, file, words, resolution, fast, sink);
    }

    static OcrEngine* engine_;
    static QGuiApplication* app_;
};

OcrEngine* Recognition::engine_ = nullptr;
QGuiApplication* Recognition::app_ = nullptr;

// The image library writes its complaints ("Error in boxClipToRectangle: ...") to stderr, which is the
// operator's terminal with --read; they belong in the engine's log.
TEST_F(Recognition, ImageLibraryMessagesGoToTheEngineLogNotToStderr) {
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("OCRLog.txt"));
    const QString caught = dir.filePath(QStringLiteral("stderr.txt"));
    OcrEngine engine;
    QString message;
    ASSERT_TRUE(engine.Load(OcrEngine::DefaultDataFolder(), log, &message)) << message.toStdString();
    std::fflush(stderr);
    const int saved = dup(2);
    const int file = open(QFile::encodeName(caught).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(file, 0);
    dup2(file, 2);
    boxDestroy(nullptr); // a call the library refuses with a message
    std::fflush(stderr);
    dup2(saved, 2);
    close(file);
    close(saved);
    QFile terminal(caught);
    ASSERT_TRUE(terminal.open(QIODevice::ReadOnly));
    EXPECT_EQ(terminal.readAll(), QByteArray());
    QFile engineLog(log);
    ASSERT_TRUE(engineLog.open(QIODevice::ReadOnly));
    EXPECT_TRUE(engineLog.readAll().contains("boxDestroy")) << "no message in the engine's log";
    engine.Shutdown();
}

TEST_F(Recognition, CardFrontGivesEveryValueWithItsBox) {
    const Expected expected = ReadExpected("card_front");
    Words words;
    StringRecognitionSink sink;
    EXPECT_EQ(Recognize(Sample("card_front.png"), expected.dpi, words, sink), 0);
    ASSERT_EQ(expected.values.size(), 9u);
    for (const auto& [text, box] : expected.values) {
        const Word* w = Find(words, text);
        ASSERT_NE(w, nullptr) << text.toStdString() << " not in\n" << sink.wordListing.toStdString();
        // Ink boxes: the engine's character boxes lie within a few units of the drawn glyphs.
        EXPECT_NEAR(w->x1, box.left(), 3) << text.toStdString();
        EXPECT_NEAR(w->y1, box.top(), 3) << text.toStdString();
        EXPECT_NEAR(w->x2, box.right(), 3) << text.toStdString();
        EXPECT_NEAR(w->y2, box.bottom(), 3) << text.toStdString();
    }
    EXPECT_TRUE(sink.plainText.contains(QStringLiteral("NÜFUS"))) << sink.plainText.toStdString();
    EXPECT_TRUE(sink.wordListing.endsWith(QStringLiteral("]\n\n###############")));
}

// Fast mode reads the page at a lower resolution; the small print at a card back's right edge ("Sıra No"
// and its number) came out there as "NO" and "e". Each word read without confidence is read again from the
// full page, so both modes give the card's words.
TEST_F(Recognition, SmallPrintAtACardsEdgeSurvivesFastMode) {
    const CardBack card = SampleCardBack(5001);
    const RenderedDocument page = RenderCardBack(card, 300, 0);
    TempHome home;
    const QString file = home.file(QStringLiteral("arka.png"));
    ASSERT_TRUE(page.image.save(file));
    for (bool fast : {true, false}) {
        Words words;
        StringRecognitionSink sink;
        Recognize(file, 300, words, sink, fast);
        for (const QString& text : {card.siraNo, card.aileSiraNo, card.ciltNo})
            EXPECT_TRUE(
                std::any_of(words.begin(), words.end(),
                            [&](const Word& w) { return w.text.split(QLatin1Char(' ')).contains(text); }))
                << (fast ? "fast: " : "full: ") << text.toStdString() << " not in\n"
                << sink.wordListing.toStdString();
    }
}

TEST_F(Recognition, ZoneLinesComeOutWholeAndExactInBothModes) {
    const Expected expected = ReadExpected("passport_td3");
    ASSERT_EQ(expected.zoneLines.size(), 2);
    for (bool fast : {true, false}) {
        Words words;
        StringRecognitionSink sink;
        Recognize(Sample("passport_td3.png"), expected.dpi, words, sink, fast);
        for (const QString& line : expected.zoneLines)
            EXPECT_NE(Find(words, line), nullptr)
                << (fast ? "fast: " : "full: ") << line.toStdString() << " not in\n"
                << sink.wordListing.toStdString();
    }
}

TEST_F(Recognition, TurnedPagesAreReadUprightAndReportHowTheyLay) {
    const Expected expected = ReadExpected("id_td1");
    ASSERT_EQ(expected.zoneLines.size(), 3);
    const QImage page(Sample("id_td1.png"));
    Words upright;
    StringRecognitionSink sink;
    ASSERT_EQ(Recognize(Sample("id_td1.png"), expected.dpi, upright, sink), 0);
    TempHome home;
    // Clockwise quarter turns on the glass and the code that turns the page back.
    const struct { int degrees, code; } cases[] = {{90, 1}, {180, 3}, {270, 2}};
    for (const auto& c : cases) {
        const QString file = home.file(QStringLiteral("turned%1.png").arg(c.degrees));
        ASSERT_TRUE(page.transformed(QTransform().rotate(c.degrees)).save(file));
        Words words;
        EXPECT_EQ(Recognize(file, expected.dpi, words, sink), c.code) << c.degrees;
        // The reading driver turns its views by the code; that must give the page the boxes belong to.
        EXPECT_TRUE(TurnUpright(QImage(file), c.code) == page) << c.degrees;
        EXPECT_TRUE(RotateImage(QImage(file), RotationOfCode(c.code)) == page) << c.degrees;
        // The boxes are those of the upright page.
        for (const QString& line : expected.zoneLines) {
            const Word* w = Find(words, line);
            const Word* u = Find(upright, line);
            ASSERT_TRUE(w && u) << c.degrees << ": " << line.toStdString() << " not in\n"
                                << sink.wordListing.toStdString();
            EXPECT_NEAR(w->x1, u->x1, 2) << c.degrees;
            EXPECT_NEAR(w->y1, u->y1, 2) << c.degrees;
            EXPECT_NEAR(w->x2, u->x2, 2) << c.degrees;
            EXPECT_NEAR(w->y2, u->y2, 2) << c.degrees;
        }
    }
}

// A page lying a quarter turn off, or slanted as a photograph often is, has its lie judged before
// recognition: its whole text is read once, upright, and its zone comes out whole.
TEST_F(Recognition, TurnedAndSlantedPagesAreReadOnce) {
    const Expected expected = ReadExpected("passport_td3");
    const QImage page = QImage(Sample("passport_td3.png")).convertToFormat(QImage::Format_Grayscale8);
    const auto onWhite = [](const QImage& image, double degrees) {
        const QImage turned = image.convertToFormat(QImage::Format_ARGB32)
                                  .transformed(QTransform().rotate(degrees), Qt::SmoothTransformation);
        QImage out(turned.size(), QImage::Format_ARGB32);
        out.fill(Qt::white);
        QPainter(&out).drawImage(0, 0, turned);
        return out.convertToFormat(QImage::Format_Grayscale8);
    };
    // Clockwise degrees on the glass, then the slant; the code that turns it back.
    const struct {
        int degrees;
        double slant;
        int code;
    } cases[] = {{90, 0, 1}, {270, 0, 2}, {0, 15, 0}, {0, -12, 0}, {90, 8, 1}};
    OcrOptions options;
    options.dpi = expected.dpi;
    for (const auto& c : cases) {
        const QImage lying = onWhite(page.transformed(QTransform().rotate(c.degrees)), c.slant);
        const PageRecognition r = engine_->Recognize(lying, options);
        EXPECT_EQ(r.orientation, c.code) << c.degrees << ' ' << c.slant;
        EXPECT_EQ(r.pageReadings, 1) << c.degrees << ' ' << c.slant;
        EXPECT_NEAR(r.slant, -c.slant, 1.0) << c.degrees << ' ' << c.slant;
        Words words;
        int resolution = expected.dpi;
        StringRecognitionSink sink;
        ApplyRecognition(r, words, resolution, sink);
        for (const QString& line : expected.zoneLines)
            EXPECT_NE(Find(words, line), nullptr)
                << c.degrees << ' ' << c.slant << ": " << line.toStdString() << " not in\n"
                << sink.wordListing.toStdString();
    }
}

TEST_F(Recognition, TableCellsArePartOfTheWordList) {
    const Expected expected = ReadExpected("table");
    OcrOptions options;
    options.dpi = expected.dpi;
    const PageRecognition r = engine_->Recognize(QImage(Sample("table.png")), options);
    EXPECT_TRUE(std::any_of(r.page.blocks.begin(), r.page.blocks.end(), [](const OcrBlock& b) {
        return b.type == OcrBlockType::Table && !b.cells.empty();
    }));
    Words words;
    int resolution = expected.dpi;
    StringRecognitionSink sink;
    ApplyRecognition(r, words, resolution, sink);
    for (const auto& [text, box] : expected.values)
        EXPECT_NE(Find(words, text), nullptr) << text.toStdString() << " not in\n"
                                              << sink.wordListing.toStdString();
}

TEST_F(Recognition, EngineLogGoesToTheConfigFolderWhenAskedFor) {
    TempHome home;
    home.write(QStringLiteral("Vizor.Ini"), "[Engine]\nOCR Loglarini Tut=1\n");
    QDir().mkpath(home.file(QStringLiteral("Config")));
    Settings settings(home.path());
    OcrEngine engine;
    ASSERT_TRUE(engine.LoadFromSettings(settings).loaded);
    OcrOptions options;
    options.dpi = 200;
    engine.Recognize(QImage(Sample("table.png")), options);
    const QString log = QString::fromUtf8(home.read(QStringLiteral("Config/OCRLog.txt")));
    EXPECT_TRUE(log.startsWith(QStringLiteral("OCR: tur"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("200 dpi"))) << log.toStdString();
}

// Progress, texts and words arrive on the calling thread, exactly as a direct call gives them.
class ThreadRecordingSink : public StringRecognitionSink {
public:
    void SetPlainText(const QString& text) override {
        onCaller = onCaller && QThread::currentThread() == qApp->thread();
        StringRecognitionSink::SetPlainText(text);
    }
    void Progress(int percent) override {
        onCaller = onCaller && QThread::currentThread() == qApp->thread();
        progress.push_back(percent);
    }
    bool onCaller = true;
    std::vector<int> progress;
};

TEST_F(Recognition, BackgroundRecognitionReportsOnTheCallingThread) {
    const QString file = Sample("table.png");
    Words direct{{QStringLiteral("ÖNCE"), 0, 0, 10, 10}};
    Words background = direct;
    StringRecognitionSink directSink;
    ThreadRecordingSink sink;
    int resolution = 200;
    const int code = RecognizePage(*engine_, file, direct, resolution, true, directSink);
    resolution = 200;
    EXPECT_EQ(RecognizePageInBackground(*engine_, file, background, resolution, true, sink), code);
    EXPECT_TRUE(sink.onCaller);
    ASSERT_FALSE(sink.progress.empty());
    EXPECT_TRUE(std::is_sorted(sink.progress.begin(), sink.progress.end()));
    EXPECT_EQ(sink.progress.back(), 100);
    EXPECT_EQ(sink.plainText, directSink.plainText);
    EXPECT_EQ(sink.wordListing, directSink.wordListing);

    Words unchanged = background;
    resolution = 200;
    EXPECT_THROW(RecognizePageInBackground(*engine_, Sample("yok.png"), unchanged, resolution, true, sink),
                 EException);
    EXPECT_EQ(unchanged.size(), background.size());
}

// A recognition stopped half way through a page ends at once with OperationCancelled, reports no result,
// and leaves the engine as it was: the next page is read in full.
TEST_F(Recognition, ACancelledRecognitionStopsAndTheNextPageReadsNormally) {
    const QImage card(Sample("card_front.png"));
    OcrOptions options;
    options.dpi = ReadExpected("card_front").dpi;
    const CancelToken cancel;
    std::vector<int> progress;
    // The operator's Esc arrives while the engine is among the page's words.
    const auto raiseOnFirstWords = [&](int percent) {
        progress.push_back(percent);
        if (percent > 0)
            cancel.cancel();
    };
    EXPECT_THROW(engine_->Recognize(card, options, raiseOnFirstWords, cancel), OperationCancelled);
    ASSERT_FALSE(progress.empty()) << "the engine never reported";
    EXPECT_LT(progress.back(), 100) << "the page was read to the end";
    // A token raised before the start stops the call before the engine runs.
    progress.clear();
    EXPECT_THROW(engine_->Recognize(card, options, raiseOnFirstWords, cancel), OperationCancelled);
    EXPECT_TRUE(progress.empty());
    EXPECT_THROW(engine_->RecognizeText(card, options.dpi, cancel), OperationCancelled);

    Words words;
    StringRecognitionSink sink;
    EXPECT_EQ(Recognize(Sample("card_front.png"), options.dpi, words, sink), 0);
    EXPECT_TRUE(HasCardFrontValues(words)) << sink.wordListing.toStdString();
}

// The window's way: the engine on a worker thread, the token raised on the calling thread (as the
// operator's Esc would be) as soon as the wait begins, while the engine is still at the page. The call ends
// with OperationCancelled, the word list is untouched, and the next background recognition reads the card.
TEST_F(Recognition, BackgroundRecognitionCancelledFromTheCallingThreadEndsAndFreesTheEngine) {
    const int dpi = ReadExpected("card_front").dpi;
    const CancelToken cancel;
    QObject context;
    QTimer::singleShot(0, &context, [cancel] { cancel.cancel(); });
    StringRecognitionSink sink;
    Words words{{QStringLiteral("ÖNCE"), 0, 0, 10, 10}};
    int resolution = dpi;
    EXPECT_THROW(RecognizePageInBackground(*engine_, Sample("card_front.png"), words, resolution, true, sink,
                                           nullptr, std::chrono::seconds(0), cancel),
                 OperationCancelled);
    EXPECT_EQ(words.size(), 1u);
    EXPECT_TRUE(sink.plainText.isEmpty());

    StringRecognitionSink next;
    resolution = dpi;
    RecognizePageInBackground(*engine_, Sample("card_front.png"), words, resolution, true, next, nullptr,
                              std::chrono::seconds(60));
    EXPECT_TRUE(HasCardFrontValues(words)) << next.wordListing.toStdString();
}

// An engine that hangs inside a page (here: in its progress report, which raises the token, as the
// operator's Esc would, and then does not return until the test lets it) cannot look at its token. After a
// grace the reading ends all the same, the hung recognition is left with its own models, and the next
// reading gets a fresh set and reads the card. When the hung one finally returns, it stops at the token and
// its models are freed.
TEST_F(Recognition, AHungRecognitionDoesNotHoldUpTheNextReading) {
    struct Latch {
        std::mutex mutex;
        std::condition_variable released;
        bool open = false;
    };
    auto latch = std::make_shared<Latch>();
    const CancelToken cancel;
    const QImage card(Sample("card_front.png"));
    OcrEngine* engine = engine_;
    const auto hangingRecognition = [latch, cancel, card, engine] {
        engine->Recognize(
            card, OcrOptions{},
            [latch, cancel](int) {
                cancel.cancel();
                std::unique_lock lock(latch->mutex);
                latch->released.wait(lock, [&] { return latch->open; });
            },
            cancel);
    };
    const int abandonedBefore = AbandonedWorksRunning();
    EXPECT_THROW(RunWithinTimeLimit(hangingRecognition, std::chrono::milliseconds(0),
                                    RecognitionTimeoutText(7), cancel),
                 OperationCancelled);
    EXPECT_EQ(AbandonedWorksRunning(), abandonedBefore + 1);

    Words words;
    StringRecognitionSink sink;
    int resolution = ReadExpected("card_front").dpi;
    RecognizePageInBackground(*engine_, Sample("card_front.png"), words, resolution, true, sink, nullptr,
                              std::chrono::seconds(60));
    EXPECT_TRUE(HasCardFrontValues(words)) << sink.wordListing.toStdString();

    {
        const std::lock_guard lock(latch->mutex);
        latch->open = true;
    }
    latch->released.notify_all();
    for (int i = 0; i < 1000 && AbandonedWorksRunning() > abandonedBefore; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(AbandonedWorksRunning(), abandonedBefore) << "the hung recognition did not stop at its token";
}

} // namespace
