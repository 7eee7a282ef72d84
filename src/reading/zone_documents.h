#pragma once

#include "ocr/word.h"
#include "ocr/zone_decoder.h"

#include <QString>
#include <QStringList>

// Any travel document of the ICAO standard, found on a page by its zone alone.

// The first group of two or three neighbouring words of the word list that make a zone of a known format,
// each line normalised, snapped to the format's length and decoded; empty when the page holds none.
QStringList FindZone(const Words& words);

// Where the fields of a document lie in its zone: zone line (from 1), first and last position (from 1).
struct ZonePosition {
    int line = 0;
    int first = 0;
    int last = 0;
};

struct ZoneFieldPositions {
    // A position of line 0 is a field the format does not have. givenNames: where the given names have a
    // field of their own; otherwise they follow the surname in name.
    ZonePosition name, givenNames, number, nationality, issuer, birth, sex, expiry, personalNumber;
};

ZoneFieldPositions FieldPositionsOf(ZoneFormat format);

// The plain Turkish type text a document gets from its document code where no definition names it:
// "PASAPORT" for P, "VIZE" for V, "KIMLIK KARTI" for identity and other cards (I, A, C).
QString DocumentTypeText(const QStringList& zone);
