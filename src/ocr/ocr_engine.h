#pragma once

#include "ocr/page_layout.h"

#include <QImage>
#include <QString>
#include <functional>
#include <memory>
#include <mutex>

class Settings;
class Prompter;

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

// The recognition engine: Tesseract with the Turkish model for text, a separate orientation model and
// a zone model restricted to the characters of machine-readable zones. Loaded once at start-up,
// shut down at close. Recognition may run on any thread; calls are serialised.
class OcrEngine {
public:
    OcrEngine();
    ~OcrEngine();
    OcrEngine(const OcrEngine&) = delete;
    OcrEngine& operator=(const OcrEngine&) = delete;

    // The system's tessdata folder (TESSDATA_PREFIX when set).
    static QString DefaultDataFolder();

    // Start-up: [Sistem] "OCR Veri Dizini" names the data folder, [Engine] "OCR Loglarini Tut" = "1"
    // sends the engine's log into Config/OCRLog.txt. A missing folder or model file is shown at once
    // through the prompter and the program runs on without the engine. The models then load on threads of
    // their own while start-up goes on; a model file that cannot be read is reported by the first
    // recognition.
    bool LoadFromSettings(const Settings& settings, Prompter& prompter);

    // The same with the values given; on failure *message is what the operator must be shown.
    bool Load(const QString& dataFolder, const QString& logFile, QString* message);

    // Waits for the text model; false when there is none.
    bool IsLoaded() const;

    // Recognises one page: orientation, text, layout. Throws EException when the engine is not loaded
    // or the image cannot be recognised.
    PageRecognition Recognize(const QImage& image, const OcrOptions& options,
                              const OcrProgress& progress = {});

    // Recognises a small area cut from a page (one field) as one block of text, without turning it:
    // the plain text with its lines joined by blanks. Throws like Recognize.
    QString RecognizeText(const QImage& image, int dpi);

    // Close: frees the models. Recognition afterwards fails as before loading.
    void Shutdown();

private:
    // Under the lock: raises when there is no engine or no image.
    void prepareRecognition(const QImage& image) const;

    struct Models;
    mutable std::mutex mutex_;
    std::unique_ptr<Models> models_;
};
