/*
 * Cuts a field of known character classes out of noisy text by global alignment. BestMoves scores
 * the class string against the text in a table and records the move chosen in each cell, and
 * AlignToClasses follows those moves back from the last cell to the first. It then keeps, for each
 * class character, the text character aligned with it, or "_" where none is. Row and column zero
 * keep weight zero, so the alignment pays nothing for text before the field.
 */
#include "reading/class_alignment.h"

#include <vector>

namespace {

// A compatible pair scores 2, any other pair 0, and each gap -1, so skipping a character inside
// the field costs more than pairing it wrongly.
constexpr int kCompatible = 2;
constexpr int kIncompatible = 0;
constexpr int kGap = -1;

bool Compatible(QChar classChar, QChar c) {
    // The class character's code is read as bits. "D" is 68 (64+4) and stands for a capital, "B"
    // is 66 (64+2) and stands for a digit. Only ASCII A-Z counts as a capital, so "Ç" or "İ" never
    // matches.
    const char16_t bits = classChar.unicode();
    const char16_t u = c.unicode();
    return ((bits & 4) && u >= u'A' && u <= u'Z') || ((bits & 2) && u >= u'0' && u <= u'9') ||
           ((bits & 1) && u == u'<');
}

enum class Move : unsigned char { Diagonal, Up, Left };

// The move taken into each cell of the alignment of m classes with n characters.
struct MoveTable {
    std::size_t width;
    std::vector<Move> moves;

    std::size_t at(qsizetype i, qsizetype j) const {
        return static_cast<std::size_t>(i) * width + static_cast<std::size_t>(j);
    }
};

// Only the weights and the move taken into each cell are kept; following the moves back gives the same
// pair of aligned strings as carrying them along in every cell.
MoveTable BestMoves(const QString& classes, const QString& text) {
    const qsizetype m = classes.size();
    const qsizetype n = text.size();
    // The table has m+1 rows of n+1 cells, where cell (i, j) aligns the first i classes with the
    // first j characters.
    MoveTable table{static_cast<std::size_t>(n + 1), {}};
    std::vector<int> weight(static_cast<std::size_t>(m + 1) * table.width, 0);
    table.moves.assign(weight.size(), Move::Diagonal);
    for (qsizetype i = 1; i <= m; ++i) {
        // Border cells point up along column zero and left along row zero, so the walk back uses
        // up whatever classes or text remain. Cell (0,0) is never read because the walk stops
        // there.
        table.moves[table.at(i, 0)] = Move::Up;
    }
    for (qsizetype j = 1; j <= n; ++j) {
        table.moves[table.at(0, j)] = Move::Left;
    }
    for (qsizetype j = 1; j <= n; ++j) {
        for (qsizetype i = 1; i <= m; ++i) {
            const int diag = weight[table.at(i - 1, j - 1)] +
                             (Compatible(classes[i - 1], text[j - 1]) ? kCompatible : kIncompatible);
            const int left = weight[table.at(i, j - 1)] + kGap;
            const int up = weight[table.at(i - 1, j)] + kGap;
            const std::size_t cell = table.at(i, j);
            // Ties go to the diagonal, then up, then left, and this order fixes which of several
            // equally weighted alignments is returned.
            if (diag >= left && diag >= up) {
                weight[cell] = diag;
                table.moves[cell] = Move::Diagonal;
            } else if (up >= left) {
                weight[cell] = up;
                table.moves[cell] = Move::Up;
            } else {
                weight[cell] = left;
                table.moves[cell] = Move::Left;
            }
        }
    }
    return table;
}

} // namespace

QString AlignToClasses(const QString& classes, const QString& text) {
    const MoveTable table = BestMoves(classes, text);
    QString a;
    QString b;
    qsizetype i = classes.size();
    qsizetype j = text.size();
    // Trace for classes "DBB" and text "xA12": the diagonal weights reach 6 at (3,4), and the walk
    // goes diagonally to (0,1), then left over "x" at no cost, so the result is "A12".
    while (i > 0 || j > 0) {
        switch (table.moves[table.at(i, j)]) {
        case Move::Diagonal:
            a.prepend(classes[--i]);
            b.prepend(text[--j]);
            break;
        case Move::Up:
            a.prepend(classes[--i]);
            b.prepend(QLatin1Char('_'));
            break;
        case Move::Left:
            a.prepend(QLatin1Char('_'));
            b.prepend(text[--j]);
            break;
        }
    }
    QString result;
    for (qsizetype k = 0; k < a.size(); ++k) {
        if (a[k] != QLatin1Char('_')) {
            result.append(b[k]);
        }
    }
    return result;
}
