#include "ocr/recognize_page.h"

#include "core/eexception.h"
#include "ocr/word_list.h"

#include <QImageReader>
#include <cmath>

namespace {
// The engine itself raises when it has no model, with the reason.
QImage readImageFile(const QString& imageFile) {
    QImageReader reader(imageFile);
    reader.setAutoTransform(false);
    const QImage image = reader.read();
    if (image.isNull())
        RaiseError(QStringLiteral("Karakter tanıma için resim okunamadı: %1").arg(imageFile));
    return image;
}

// The resolution a file states, or 0 when it states none a scan or camera would: image formats without one
// default to 72 dpi, and nothing reads identity documents at under 100.
int StatedResolution(const QImage& image) {
    const int dpi = static_cast<int>(std::lround(image.dotsPerMeterX() * 0.0254));
    return dpi >= 100 && dpi <= 2400 ? dpi : 0;
}
} // namespace

int RecognizePage(OcrEngine& engine, const QString& imageFile, Words& words, int& workingResolution,
                  bool fastMode, RecognitionSink& sink, double* slant, const CancelToken& cancel) {
    const QImage image = readImageFile(imageFile);
    // A page that states its resolution is measured by it, not by the scanner setting: a 200 dpi scan read
    // as 300 dpi would put every word at two thirds of its place on the card templates.
    if (const int stated = StatedResolution(image)) {
        workingResolution = stated;
    }
    OcrOptions options;
    options.fast = fastMode;
    options.dpi = workingResolution > 0 ? workingResolution : 150;
    const PageRecognition recognition = engine.Recognize(
        image, options, [&sink](int percent) { sink.Progress(percent); }, cancel);
    ApplyRecognition(recognition, words, workingResolution, sink);
    if (slant)
        *slant = recognition.slant;
    return recognition.orientation;
}

void ApplyRecognition(const PageRecognition& recognition, Words& words, int& workingResolution,
                      RecognitionSink& sink) {
    Words raw = CollectRawWords(recognition.page, workingResolution);
    SortRawWords(raw);
    sink.SetPlainText(recognition.plainText);
    if (JoinIntoWordList(raw, words))
        sink.SetWordListing(WordListing(words));
}

QString RecognizeAreaFile(OcrEngine& engine, const QString& imageFile, int workingResolution,
                          const CancelToken& cancel) {
    return engine.RecognizeText(readImageFile(imageFile), workingResolution > 0 ? workingResolution : 150,
                                cancel);
}
