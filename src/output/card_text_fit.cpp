#include "output/card_text_fit.h"

#include "output/card_rendering.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <algorithm>

namespace {

// Measured at a large size and scaled, so small card sizes keep their precision.
constexpr int kMeasureSize = 1000;
// Each smaller try is this much of the last.
constexpr double kShrinkStep = 0.92;

class Measure {
public:
    explicit Measure(const CardFont& font) : metrics_((UseMetricCompatibleFonts(), fontFor(font))) {}

    double width(const QString& text, double size) const {
        return metrics_.horizontalAdvance(text) * size / kMeasureSize;
    }
    double lineHeight(double size) const { return metrics_.lineSpacing() * size / kMeasureSize; }
    double ascent(double size) const { return metrics_.ascent() * size / kMeasureSize; }

private:
    static QFont fontFor(const CardFont& card) {
        QFont font(card.family);
        font.setPixelSize(kMeasureSize);
        font.setBold(card.bold);
        return font;
    }
    QFontMetricsF metrics_;
};

// Greedy wrapping at blanks; a word wider than the line is cut where it reaches the edge.
QStringList wrap(const QString& text, const Measure& measure, double size, double width) {
    QStringList lines;
    QString line;
    for (const QString& word : text.simplified().split(u' ', Qt::SkipEmptyParts)) {
        const QString joined = line.isEmpty() ? word : line + u' ' + word;
        if (measure.width(joined, size) <= width) {
            line = joined;
            continue;
        }
        if (!line.isEmpty()) {
            lines << line;
        }
        line.clear();
        for (const QChar c : word) {
            if (!line.isEmpty() && measure.width(line + c, size) > width) {
                lines << line;
                line.clear();
            }
            line += c;
        }
    }
    if (!line.isEmpty()) {
        lines << line;
    }
    return lines;
}

} // namespace

FittedText FitCardText(const QString& text, const CardFont& font, const QRectF& box) {
    // Widths need the font database; without a GUI application the card keeps its texts as written.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr || box.width() <= 0 ||
        box.height() <= 0) {
        return {};
    }
    const Measure measure(font);
    if (measure.width(text, font.size) <= box.width() && !text.contains(u'\n')) {
        return {};
    }
    // A template that asks for a size under the minimum keeps its own.
    const double smallest = std::min(font.size, font.minimumSize);
    double size = font.size;
    QStringList lines = wrap(text, measure, size, box.width());
    while (size * kShrinkStep >= smallest && lines.size() * measure.lineHeight(size) > box.height()) {
        size *= kShrinkStep;
        lines = wrap(text, measure, size, box.width());
    }
    const int room = std::max(1, static_cast<int>(box.height() / measure.lineHeight(size)));
    if (lines.size() > room) {
        lines = lines.mid(0, room);
        QString& last = lines.last();
        while (!last.isEmpty() && measure.width(last + QStringLiteral("…"), size) > box.width()) {
            last.chop(1);
        }
        last = last.trimmed() + QStringLiteral("…");
    }
    FittedText fitted{lines, size, {}};
    const double top = box.top() + (box.height() - lines.size() * measure.lineHeight(size)) / 2;
    for (int i = 0; i < lines.size(); ++i) {
        fitted.baselines << top + i * measure.lineHeight(size) + measure.ascent(size);
    }
    return fitted;
}
