#pragma once

#include "core/cancel_token.h"
#include "ocr/page_layout.h"

#include <QImage>
#include <QString>
#include <functional>
#include <memory>
#include <mutex>

class Settings;

namespace tesseract {
class TessBaseAPI;
}

struct OcrOptions {
    // "Hızlı Mod Aktif": recognise at a reduced resolution (see ocr_engine.cpp for the measured choice).
    bool fast = true;
    // Resolution of the image in dots per inch; 0 when not known.
    int dpi = 300;
};

// Percent done, 0 to 100. Called on the recognising thread.
using OcrProgress = std::function<void(int percent)>;

struct PageRecognition {
    QString plainText;
    // Boxes in pixels of the image as given, turned upright.
    OcrPage page;
    // How the page lay: 0 upright; 1 a quarter turn clockwise (turn it 90 degrees counter-clockwise to
    // read it), 2 a quarter turn counter-clockwise (turn it 90 degrees clockwise), 3 upside down.
    int orientation = 0;
    // The angle (degrees, the sense of QTransform::rotate) the page as given was turned by before the
    // quarter turns, to straighten its lines; boxes are in the straightened, upright page.
    double slant = 0;
    // How many times the whole page was read (samples not counted): 1 when its lie was judged right.
    int pageReadings = 0;
};

// Turns an image by an orientation code so that a page that lay that way stands upright.
QImage TurnUpright(const QImage& image, int orientation);

// What loading the engine at start-up came to: whether it can recognise, and the text the operator is
// shown at once (empty: nothing to tell).
struct EngineLoad {
    bool loaded = false;
    QString message;
};

// The recognition engine: Tesseract with the Turkish model for text, a separate orientation model and
// a zone model restricted to the characters of machine-readable zones. Loaded once at start-up,
// shut down at close. Recognition may run on any thread; calls are serialised.
//
// A recognition can be stopped through its CancelToken: the engine looks at it between words and
// between the steps of a page, and throws OperationCancelled. A recognition that was told to stop and
// still holds the models after a short grace (an engine hung inside one word) is left with them: the
// next recognition loads a fresh set, and the old one is freed when its holder ends.
class OcrEngine {
public:
    OcrEngine();
    ~OcrEngine();
    OcrEngine(const OcrEngine&) = delete;
    OcrEngine& operator=(const OcrEngine&) = delete;

    // The system's tessdata folder (TESSDATA_PREFIX when set).
    static QString DefaultDataFolder();

    // Start-up: [Sistem] "OCR Veri Dizini" names the data folder, [Engine] "OCR Loglarini Tut" = "1"
    // sends the engine's log into Config/OCRLog.txt. A missing folder or model file comes back as the
    // message the operator is to be shown at once; the program runs on without the engine. The models
    // then load on threads of their own while start-up goes on; a model file that cannot be read is
    // reported by the first recognition.
    EngineLoad LoadFromSettings(const Settings& settings);

    // The same with the values given; on failure *message is what the operator must be shown.
    bool Load(const QString& dataFolder, const QString& logFile, QString* message);

    // Waits for the text model; false when there is none.
    bool IsLoaded() const;

    // Recognises one page: orientation, text, layout. Throws EException when the engine is not loaded
    // or the image cannot be recognised, OperationCancelled once cancel is raised.
    PageRecognition Recognize(const QImage& image, const OcrOptions& options,
                              const OcrProgress& progress = {}, const CancelToken& cancel = CancelToken());

    // Recognises a small area cut from a page (one field) as one block of text, without turning it:
    // the plain text with its lines joined by blanks. Throws like Recognize.
    QString RecognizeText(const QImage& image, int dpi, const CancelToken& cancel = CancelToken());

    // Close: frees the models. Recognition afterwards fails as before loading.
    void Shutdown();

private:
    struct Models;
    class Lease;
    // The models for one recognition, held until the lease ends; waits while another recognition
    // holds them, raises when there are none.
    Lease take(const CancelToken& cancel);

    mutable std::mutex mutex_;
    std::shared_ptr<Models> models_;
};
