#pragma once

#include <QChar>
#include <QImage>
#include <array>
#include <vector>

// The 37 symbols of a machine-readable zone (digits, capitals, the filler "<") told apart by their
// shape in one cell of the zone's grid. A cell becomes a small grey grid: the ink darkness over a
// window as tall as the line's capitals (with a margin) and 0.8 of that wide, centred on the cell's
// ink; zero mean, unit length. Each symbol has a few prototypes of the same features, made from the
// OCR-B typeface at several sizes, stroke weights, blurs and grains (tools/zone_glyph_prototypes);
// a cell's score for a symbol is its best correlation with that symbol's prototypes.

inline constexpr int kGlyphColumns = 12;
inline constexpr int kGlyphRows = 16;
inline constexpr int kGlyphFeatureCount = kGlyphColumns * kGlyphRows;
using GlyphFeatures = std::array<float, kGlyphFeatureCount>;

// The zone's symbols in the order of the prototype table.
inline constexpr char kZoneSymbols[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ<";
inline constexpr int kZoneSymbolCount = 37;

// Ink darkness of a grey image: how much darker each pixel is than the paper around it (the paper's
// brightness taken per strip of columns), 0 for paper.
QImage InkDarkness(const QImage& grey);

// The features of one cell of a darkness image: cellLeft..cellRight the cell's columns, capTop..baseline
// the rows its line's capitals fill. Ink outside the cell's columns does not count (a neighbour leaning in).
// False for a cell without ink.
bool GlyphFeaturesOf(const QImage& darkness, double cellLeft, double cellRight, double capTop,
                     double baseline, GlyphFeatures& out);

struct GlyphScore {
    QChar symbol;
    float score = 0; // correlation with the symbol's nearest prototype, -1..1
};

// Every symbol with its score, best first.
std::vector<GlyphScore> RankGlyph(const GlyphFeatures& features);
