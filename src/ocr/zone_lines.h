#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <vector>

// Machine-readable zones as the engine sees them, and their repair. The general text model reads the
// filler "<" as "K", "«" or nothing and splits a zone line into words; the readers need each line as
// one word of exactly the document's length.

// One recognised character of a zone line, box in pixels.
struct ZoneSymbol {
    QChar ch;
    int left = 0;
    int right = 0;
    float confidence = 0;
};

// True for a recognised line that is probably a zone line (long, capitals, digits and fillers).
bool LooksLikeZoneLine(const QString& text);
// The weaker test for a line next to a zone line: zone lines full of data may hold no filler at all.
bool LooksLikeZoneBody(const QString& text);

// Zone formats by line length: three lines of 30 (TD1), two of 36 (TD2) or two of 44 (TD3).
int ZoneLineLength(int lineCount, double widthInPitches);

// Places the symbols of one zone line on the fixed character grid (left edge of the first character,
// pitch), leaving fillers in every place no letter or digit landed.
QString PlaceOnGrid(const std::vector<ZoneSymbol>& symbols, double firstLeft, double pitch, int length,
                    std::vector<float>* confidences = nullptr);

// Estimated character pitch from letters and digits standing side by side; 0 when there are too few.
double EstimatePitch(const std::vector<ZoneSymbol>& symbols);

// Makes a line of the given length from plain text: normalised to the zone's alphabet (NormaliseZoneText),
// fillers added to or taken from the longest filler run (that is where the engine loses or invents them).
QString FitZoneText(QString text, int length);

// Corrects letters in digit places and digits in letter places by the zone's layout (line index within
// a zone of lineCount lines), then tries single look-alike changes where a check digit fails. secondReading,
// when given, is the same line as the text model read it, place by place: a digit in a letter place takes
// the letter read there, if there is one, before its look-alike.
QString RepairZoneLine(const QString& line, int lineIndex, int lineCount, const QString& secondReading = {});

QChar ZoneCheckDigit(const QString& field);

// Angle in degrees (the sense of QTransform::rotate: clockwise on screen) that levels the text lines of a
// grey image, searched within +-maxDegrees by the sharpness of the rows' ink profile.
double LevellingAngle(const QImage& grey, double maxDegrees = 3.0);

// True when the ink in cell (one character place of a grey image) has the shape of the filler "<":
// its left end is a point in the middle, its arms reach far to the right at the top and the bottom.
// The engine's letters for a filler ("K", "X", "C", "E") all have ink at the left in the top rows.
bool LooksLikeFiller(const QImage& grey, const QRect& cell);
