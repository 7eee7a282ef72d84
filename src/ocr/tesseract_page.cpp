/*
 * Turns one Tesseract run into a RawPage and then into the engine-neutral OcrPage. SetGreyImage
 * and RunRecognition feed the engine and run it under a Monitor that maps its progress into a
 * slice of the caller's percent range and asks the token whether to stop. ReadPage walks the
 * result iterator word by word into blocks, paragraphs and lines, and counts the direction each
 * longer word's characters run. Assemble then groups the lines' words into paragraphs, scales the
 * boxes back and files each paragraph into its block, or into a table's cells.
 */
#include "ocr/tesseract_page.h"

#include "core/eexception.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>
#include <tesseract/resultiterator.h>

namespace tesseract_page {

namespace {

OcrBlockType TypeOf(tesseract::PolyBlockType type) {
    switch (type) {
    case tesseract::PT_FLOWING_TEXT:
    case tesseract::PT_HEADING_TEXT:
    case tesseract::PT_PULLOUT_TEXT:
    case tesseract::PT_CAPTION_TEXT:
    case tesseract::PT_VERTICAL_TEXT:
    case tesseract::PT_EQUATION:
    case tesseract::PT_INLINE_EQUATION:
        return OcrBlockType::Text;
    case tesseract::PT_TABLE:
        return OcrBlockType::Table;
    default:
        return OcrBlockType::Other;
    }
}

// Progress of one engine run mapped into a part of the whole call's 0-100, and the way the engine learns
// that it is to stop.
struct Monitor : tesseract::ETEXT_DESC {
    const OcrProgress* callback = nullptr;
    int from = 0;
    int span = 100;

    // span is end - begin, so with from 20 and to 60 an engine progress of 50 reports 20 + 40 * 50
    // / 100 = 40.
    Monitor(const OcrProgress& progress, int begin, int end, const CancelToken& token)
        : callback(&progress), from(begin), span(end - begin) {
        progress_callback2 = &Monitor::Report;
        cancel = &Monitor::Stop;
        // The engine hands this pointer back to Stop as void*, which needs a non-const pointer;
        // Stop only reads it.
        cancel_this = const_cast<CancelToken*>(&token);
    }
    static bool Stop(void* token, int /*words*/) {
        return static_cast<const CancelToken*>(token)->isCancelled();
    }
    static bool Report(tesseract::ETEXT_DESC* desc, int, int, int, int) {
        auto* self = static_cast<Monitor*>(desc);
        if (*self->callback)
            (*self->callback)(self->from + self->span * std::clamp<int>(desc->progress, 0, 100) / 100);
        return true;
    }
};

} // namespace

void SetGreyImage(tesseract::TessBaseAPI& api, const QImage& grey, int dpi) {
    // One byte per pixel, so grey must be 8-bit grey. The stride comes from bytesPerLine because
    // Qt may pad rows beyond width.
    api.SetImage(grey.constBits(), grey.width(), grey.height(), 1, static_cast<int>(grey.bytesPerLine()));
    // A dpi of zero or less is passed as 300.
    api.SetSourceResolution(dpi > 0 ? dpi : 300);
}

int RunRecognition(tesseract::TessBaseAPI& api, const OcrProgress& progress, int from, int to,
                   const CancelToken& cancel) {
    // Throwing again after the run keeps a run stopped by the token from being read as a finished
    // result.
    cancel.throwIfCancelled();
    Monitor monitor(progress, from, to, cancel);
    const int result = api.Recognize(&monitor);
    cancel.throwIfCancelled();
    return result;
}

RawPage ReadPage(tesseract::TessBaseAPI& api, const QImage& grey, int dpi, const OcrProgress& progress,
                 int from, int to, const CancelToken& cancel) {
    SetGreyImage(api, grey, dpi);
    if (RunRecognition(api, progress, from, to, cancel) != 0)
        RaiseError(QStringLiteral("Karakter tanıma başarısız oldu."));
    RawPage page;
    page.text = TakeText(api.GetUTF8Text());
    page.meanConfidence = api.MeanTextConf();
    std::unique_ptr<tesseract::ResultIterator> it(api.GetIterator());
    // Without an iterator the page keeps only its text and confidence, with no lines.
    if (!it)
        return page;
    it->Begin();
    if (it->Empty(tesseract::RIL_WORD))
        return page;
    do {
        // The empty() checks make the first word open a block, a paragraph and a line even when
        // the iterator does not flag a beginning. page.lines.back() below needs this.
        if (it->IsAtBeginningOf(tesseract::RIL_BLOCK) || page.blocks.empty())
            page.blocks.push_back(TypeOf(it->BlockType()));
        if (it->IsAtBeginningOf(tesseract::RIL_PARA) || page.paragraphBlock.empty())
            page.paragraphBlock.push_back(static_cast<int>(page.blocks.size()) - 1);
        if (it->IsAtBeginningOf(tesseract::RIL_TEXTLINE) || page.lines.empty()) {
            RawLine line;
            line.paragraph = static_cast<int>(page.paragraphBlock.size()) - 1;
            line.box = BoxOf(*it, tesseract::RIL_TEXTLINE);
            page.lines.push_back(std::move(line));
        }
        std::vector<RawSymbol> word;
        bool blank = true;
        do {
            RawSymbol s;
            s.text = TakeText(it->GetUTF8Text(tesseract::RIL_SYMBOL));
            s.box = BoxOf(*it, tesseract::RIL_SYMBOL);
            s.confidence = it->Confidence(tesseract::RIL_SYMBOL);
            if (!s.text.trimmed().isEmpty())
                blank = false;
            word.push_back(std::move(s));
        } while (!it->IsAtFinalElement(tesseract::RIL_WORD, tesseract::RIL_SYMBOL) &&
                 it->Next(tesseract::RIL_SYMBOL));
        // Ruling lines come back as words of blanks only.
        if (!blank) {
            page.lines.back().words.push_back(std::move(word));
            ++page.wordCount;
            const auto& w = page.lines.back().words.back();
            // Words of one or two symbols count in no direction. With a first-to-last run of (30,
            // 5) a word counts as across; with (2, -20) it counts as up, since image y grows
            // downwards. A run within the 2:1 ratios counts nowhere.
            if (w.size() >= 3) {
                const QPoint run = w.back().box.center() - w.front().box.center();
                if (std::abs(run.x()) > 2 * std::abs(run.y()))
                    ++page.across;
                else if (std::abs(run.y()) > 2 * std::abs(run.x()))
                    ++(run.y() > 0 ? page.down : page.up);
            }
        }
    } while (it->Next(tesseract::RIL_WORD));
    return page;
}

OcrPage Assemble(const RawPage& raw, double scaleBack) {
    OcrPage page;
    for (OcrBlockType type : raw.blocks)
        page.blocks.push_back(OcrBlock{type, {}, {}});
    std::vector<OcrParagraph> paragraphs(raw.paragraphBlock.size());
    auto px = [scaleBack](int v) { return static_cast<int>(std::lround(v * scaleBack)); };
    for (const RawLine& line : raw.lines) {
        OcrParagraph& p = paragraphs[static_cast<std::size_t>(line.paragraph)];
        for (const auto& symbols : line.words) {
            OcrWord word;
            // Chars pile up across all lines of one paragraph, so firstChar indexes into the whole
            // paragraph, not into the line.
            word.firstChar = static_cast<int>(p.chars.size());
            for (const RawSymbol& s : symbols) {
                word.text += s.text;
                // A symbol of several UTF-16 units gives each unit the symbol's box.
                for (int u = 0; u < s.text.size(); ++u)
                    p.chars.push_back({px(s.box.left()), px(s.box.top()), px(s.box.right() + 1),
                                       px(s.box.bottom() + 1), !s.box.isNull()});
            }
            p.words.push_back(std::move(word));
        }
    }
    for (std::size_t i = 0; i < paragraphs.size(); ++i) {
        const int b = raw.paragraphBlock[i];
        // A paragraph whose block index is negative is not placed in any block.
        if (b < 0)
            continue;
        OcrBlock& block = page.blocks[static_cast<std::size_t>(b)];
        if (block.type == OcrBlockType::Table)
            block.cells.push_back({std::move(paragraphs[i])});
        else
            block.paragraphs.push_back(std::move(paragraphs[i]));
    }
    return page;
}

// Orientation model's answer (how far the page is turned clockwise) as the program's code.

QRect BoxOf(const tesseract::PageIterator& it, tesseract::PageIteratorLevel level) {
    int l = 0, t = 0, r = 0, b = 0;
    if (!it.BoundingBox(level, &l, &t, &r, &b))
        return {};
    // BoundingBox's right and bottom lie one past the box, while QRect's corner points are
    // inclusive. Left 10 and right 20 give a QRect with right() 19 and width 10. Assemble adds the
    // 1 back.
    return QRect(QPoint(l, t), QPoint(r - 1, b - 1));
}

QString TakeText(char* utf8) {
    // A null result becomes an empty string. The buffer is freed with delete[] after it is copied
    // into the QString.
    const QString text = QString::fromUtf8(utf8 ? utf8 : "");
    delete[] utf8;
    return text;
}

} // namespace tesseract_page
