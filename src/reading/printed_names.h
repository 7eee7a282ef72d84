#pragma once

#include "ocr/word.h"

#include <QString>

// The holder's name is printed twice on a travel document: in the zone and, in an ordinary typeface, on
// the page above it. No check digit covers the zone's name, and the zone's cell reader confuses a few
// letters of real OCR-B print (E with L and F, T with L, A with M, N with H); the printed name settles
// them.

enum class PrintedNameMatch {
    Same,      // printed on the page as the zone has it, or nothing like it printed
    Mended,    // printed once with only the zone's look-alike letters differing: take the printed one
    Different, // printed with other letters differing: the operator should look
};

struct PrintedName {
    PrintedNameMatch match = PrintedNameMatch::Same;
    QString text; // the name to keep, word by word
};

// A name of one or more words as the zone reads it, set against the page's words (zone lines left out,
// accents and case folded). Each zone word that is not printed as it stands is compared with the printed
// words of its length: one printed word differing only in look-alike letters (at most one in three letters)
// mends it; a printed word differing in one or two other letters marks the name Different.
PrintedName CompareWithPrintedName(const QString& zoneName, const Words& words);
