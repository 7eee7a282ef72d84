#include "reading/class_alignment.h"

#include <vector>

namespace {

constexpr int kCompatible = 2;
constexpr int kIncompatible = 0;
constexpr int kGap = -1;

bool Compatible(QChar classChar, QChar c) {
    const char16_t bits = classChar.unicode();
    const char16_t u = c.unicode();
    return ((bits & 4) && u >= u'A' && u <= u'Z') || ((bits & 2) && u >= u'0' && u <= u'9') ||
           ((bits & 1) && u == u'<');
}

enum class Move : unsigned char { Diagonal, Up, Left };

} // namespace

QString AlignToClasses(const QString& classes, const QString& text) {
    const qsizetype m = classes.size();
    const qsizetype n = text.size();
    const auto width = static_cast<std::size_t>(n + 1);
    auto at = [width](qsizetype i, qsizetype j) {
        return static_cast<std::size_t>(i) * width + static_cast<std::size_t>(j);
    };

    // Only the weights and the move taken into each cell are kept; following the moves back gives
    // the same pair of aligned strings as carrying them along in every cell.
    std::vector<int> weight(static_cast<std::size_t>(m + 1) * width, 0);
    std::vector<Move> move(weight.size(), Move::Diagonal);
    for (qsizetype i = 1; i <= m; ++i) {
        move[at(i, 0)] = Move::Up;
    }
    for (qsizetype j = 1; j <= n; ++j) {
        move[at(0, j)] = Move::Left;
    }
    for (qsizetype j = 1; j <= n; ++j) {
        for (qsizetype i = 1; i <= m; ++i) {
            const int diag = weight[at(i - 1, j - 1)] +
                             (Compatible(classes[i - 1], text[j - 1]) ? kCompatible : kIncompatible);
            const int left = weight[at(i, j - 1)] + kGap;
            const int up = weight[at(i - 1, j)] + kGap;
            if (diag >= left && diag >= up) {
                weight[at(i, j)] = diag;
                move[at(i, j)] = Move::Diagonal;
            } else if (up >= left) {
                weight[at(i, j)] = up;
                move[at(i, j)] = Move::Up;
            } else {
                weight[at(i, j)] = left;
                move[at(i, j)] = Move::Left;
            }
        }
    }

    QString a;
    QString b;
    qsizetype i = m;
    qsizetype j = n;
    while (i > 0 || j > 0) {
        switch (move[at(i, j)]) {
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
