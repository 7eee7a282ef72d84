#pragma once

#include <QString>
#include <vector>

// What the recognition engine reports about one page, independent of the engine behind it. Boxes are in
// pixels of the image that was recognised (the upright page).

struct OcrCharBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    // False when the engine could not tell where this character lies.
    bool known = true;
};

struct OcrWord {
    QString text;
    // Index of the word's first character in its paragraph's character list.
    int firstChar = 0;
};

struct OcrParagraph {
    std::vector<OcrWord> words;
    // One entry per UTF-16 unit of the words' texts, in order.
    std::vector<OcrCharBox> chars;
};

enum class OcrBlockType { Text = 0, Table = 2, Other = 3 };

struct OcrBlock {
    OcrBlockType type = OcrBlockType::Text;
    // Text blocks: the paragraphs. Tables: one entry per cell, each with the cell's paragraphs.
    std::vector<OcrParagraph> paragraphs;
    std::vector<std::vector<OcrParagraph>> cells;
};

struct OcrPage {
    std::vector<OcrBlock> blocks;
};
