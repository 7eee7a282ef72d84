#include "ocr/word_list.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int kGridUnitsPerInch = 150;

void CollectParagraph(const OcrParagraph& paragraph, int& workingResolution, Words& raw) {
    // A character that cannot be read lends the box of the last one that could, as one reused
    // parameters object would.
    OcrCharBox held{0, 0, 0, 0, true};
    for (const OcrWord& word : paragraph.words) {
        int left = 5000, top = 5000, right = 0, bottom = 0;
        for (int c = 0; c < word.text.size(); ++c) {
            const std::size_t index = static_cast<std::size_t>(word.firstChar) + static_cast<std::size_t>(c);
            if (word.firstChar >= 0 && index < paragraph.chars.size() && paragraph.chars[index].known)
                held = paragraph.chars[index];
            left = std::min(left, held.left);
            right = std::max(right, held.right);
            top = std::min(top, held.top);
            bottom = std::max(bottom, held.bottom);
        }
        Word out;
        out.text = word.text;
        out.x1 = ToGrid(left, workingResolution);
        out.y1 = ToGrid(top, workingResolution);
        out.x2 = ToGrid(right, workingResolution);
        out.y2 = ToGrid(bottom, workingResolution);
        raw.push_back(std::move(out));
    }
}

} // namespace

int ToGrid(int pixels, int& workingResolution) {
    if (workingResolution == 0)
        workingResolution = kGridUnitsPerInch;
    const double value = static_cast<double>(pixels) * kGridUnitsPerInch / workingResolution;
    return static_cast<int>(std::nearbyint(value));
}

Words CollectRawWords(const OcrPage& page, int& workingResolution) {
    Words raw;
    for (const OcrBlock& block : page.blocks) {
        if (block.type == OcrBlockType::Text) {
            for (const OcrParagraph& paragraph : block.paragraphs)
                CollectParagraph(paragraph, workingResolution, raw);
        } else if (block.type == OcrBlockType::Table) {
            for (const auto& cell : block.cells)
                for (const OcrParagraph& paragraph : cell)
                    CollectParagraph(paragraph, workingResolution, raw);
        }
    }
    return raw;
}

void SortRawWords(Words& raw) {
    const std::size_t n = raw.size();
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j) {
            const Word& a = raw[i];
            const Word& b = raw[j];
            // Words starting in one column on lines closer than the row tolerance, though clearly on two
            // lines (the lines of a zone on a small photograph), keep their order from top to bottom; words
            // of one row within the column tolerance are exchanged as before.
            const int rise = std::abs(b.y1 - a.y1);
            const bool stacked = std::abs(b.x1 - a.x1) < 5 && rise >= 5;
            const bool before = b.y1 < a.y1 - 15 || (rise < 15 && (stacked ? b.y1 < a.y1 : b.x1 < a.x1 + 5));
            if (before)
                std::swap(raw[i], raw[j]);
        }
    }
}

bool JoinIntoWordList(const Words& raw, Words& words) {
    if (raw.empty())
        return false;
    words.push_back(raw.front());
    for (std::size_t k = 1; k < raw.size(); ++k) {
        const Word& w = raw[k];
        Word& last = words.back();
        if (std::abs(w.y1 - last.y1) < 10 && std::abs(w.y2 - last.y2) < 10 && std::abs(w.x1 - last.x2) < 30) {
            last.text += QLatin1Char(' ') + w.text;
            // The joined box holds both: a word read inside the last one's box (a "-" between two words
            // on a photograph) must not turn it inside out.
            last.x1 = std::min(last.x1, w.x1);
            last.x2 = std::max(last.x2, w.x2);
            last.y1 = std::min(last.y1, w.y1);
            last.y2 = std::max(last.y2, w.y2);
        } else {
            words.push_back(w);
        }
    }
    return true;
}

QString WordListing(const Words& words) {
    QString out;
    int number = 1;
    for (const Word& w : words) {
        out += QString::number(number++) + QStringLiteral(". ") + w.text + QLatin1Char('\n');
        out += QStringLiteral("[%1 %2 %3 %4]\n").arg(w.x1).arg(w.y1).arg(w.x2).arg(w.y2);
        out += QLatin1Char('\n');
    }
    out += QStringLiteral("###############");
    return out;
}
