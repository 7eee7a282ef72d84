#pragma once

#include "ocr/page_layout.h"
#include "ocr/word.h"

#include <QString>

// Turning an engine's page layout into the word list the readers work on: boxes in a grid of
// 150 units per inch, reading order, neighbouring words of one line joined into phrases.

// Pixels to grid units, ties to the even integer. A resolution of 0 means "not known" and is
// replaced, in the caller's variable too, by 150.
int ToGrid(int pixels, int& workingResolution);

// Words of text blocks and table cells in document order, boxes converted; other blocks give nothing.
Words CollectRawWords(const OcrPage& page, int& workingResolution);

// The exchange sort of reading order: tops closer than 15 units form one row, read left to right with
// a tolerance of 5 units. Its exact outcome on near-ties is part of the contract.
void SortRawWords(Words& raw);

// Appends raw (already sorted) to words, joining a word to the entry before it when both edges are
// within 10 units vertically and the gap is under 30. The first raw word always starts a new entry.
// Returns false, touching nothing, when raw is empty.
bool JoinIntoWordList(const Words& raw, Words& words);

// The debug listing of a word list: number, box and an empty line per entry, then a closing line.
QString WordListing(const Words& words);
