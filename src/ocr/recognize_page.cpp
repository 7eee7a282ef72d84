#include "ocr/recognize_page.h"

#include "form/eexception.h"
#include "ocr/word_list.h"

#include <QImageReader>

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
} // namespace

int RecognizePage(OcrEngine& engine, const QString& imageFile, SWords& words, int& workingResolution,
                  bool fastMode, RecognitionSink& sink) {
    const QImage image = readImageFile(imageFile);
    OcrOptions options;
    options.fast = fastMode;
    options.dpi = workingResolution > 0 ? workingResolution : 150;
    const PageRecognition recognition =
        engine.Recognize(image, options, [&sink](int percent) { sink.Progress(percent); });
    ApplyRecognition(recognition, words, workingResolution, sink);
    return recognition.orientation;
}

void ApplyRecognition(const PageRecognition& recognition, SWords& words, int& workingResolution,
                      RecognitionSink& sink) {
    SWords raw = CollectRawWords(recognition.page, workingResolution);
    SortRawWords(raw);
    sink.SetPlainText(recognition.plainText);
    if (JoinIntoWordList(raw, words))
        sink.SetWordListing(WordListing(words));
}

QString RecognizeAreaFile(OcrEngine& engine, const QString& imageFile, int workingResolution) {
    return engine.RecognizeText(readImageFile(imageFile), workingResolution > 0 ? workingResolution : 150);
}
