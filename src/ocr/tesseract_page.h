#pragma once

#include "core/cancel_token.h"
#include "ocr/ocr_engine.h"
#include "ocr/page_layout.h"

#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>
#include <tesseract/publictypes.h>
#include <vector>

namespace tesseract {
class TessBaseAPI;
class PageIterator;
} // namespace tesseract

// One page as Tesseract read it, kept close to the engine's own terms until the zone lines are
// repaired; then assembled into the engine-neutral OcrPage.
namespace tesseract_page {

// The box of the iterator's current element at that level, in image pixels; empty when it has none.
QRect BoxOf(const tesseract::PageIterator& it, tesseract::PageIteratorLevel level);
// Takes over a text Tesseract allocated, frees it and returns it as a QString.
QString TakeText(char* utf8);

struct RawSymbol {
    QString text;
    QRect box;
    float confidence = 0;
};

struct RawLine {
    int paragraph = 0;
    QRect box;
    std::vector<std::vector<RawSymbol>> words;

    QString text() const {
        QStringList parts;
        for (const auto& w : words) {
            QString t;
            for (const RawSymbol& s : w)
                t += s.text;
            parts << t;
        }
        return parts.join(QLatin1Char(' '));
    }
};

struct RawPage {
    QString text;
    int meanConfidence = 0;
    int wordCount = 0;
    std::vector<OcrBlockType> blocks;
    std::vector<int> paragraphBlock; // block of each paragraph
    std::vector<RawLine> lines;
    // Words whose characters run left to right, downwards and upwards in the image.
    int across = 0;
    int down = 0;
    int up = 0;
};

void SetGreyImage(tesseract::TessBaseAPI& api, const QImage& grey, int dpi);

// Runs the engine on the image set in api; progress runs from `from` to `to` percent. The engine looks
// at the token between words; once it is raised the run stops and OperationCancelled is thrown. Returns
// the engine's own result (0: recognised).
int RunRecognition(tesseract::TessBaseAPI& api, const OcrProgress& progress, int from, int to,
                   const CancelToken& cancel);

// Recognises the image with the page-segmenting model; progress runs from `from` to `to` percent.
// Throws OperationCancelled once the token is raised.
RawPage ReadPage(tesseract::TessBaseAPI& api, const QImage& grey, int dpi, const OcrProgress& progress,
                 int from, int to, const CancelToken& cancel = CancelToken());

// The layout with boxes multiplied by scaleBack (to the pixels of the image as given).
OcrPage Assemble(const RawPage& raw, double scaleBack);

} // namespace tesseract_page
