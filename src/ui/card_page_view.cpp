/*
 * Stores bound card bytes and paints them onto white A4-shaped paper centred in the widget, with
 * an offset shadow on a grey surround; showCard only stores and schedules a repaint.
 */
#include "ui/card_page_view.h"

#include "output/card_rendering.h"

#include <QPainter>

CardPageView::CardPageView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("CardPreview"));
    setMinimumSize(210, 297);
}

CardPageView::~CardPageView() = default;

void CardPageView::showCard(const QByteArray& boundCard) {
    card_ = boundCard;
    update();
}

QRectF CardPageView::pageRect() const {
    // Example: a 436×610 widget, less 16 each way, gives a 420×594 page.
    const QSizeF paper = QSizeF(210, 297).scaled(QSizeF(size()) - QSizeF(16, 16), Qt::KeepAspectRatio);
    return {QPointF((width() - paper.width()) / 2, (height() - paper.height()) / 2), paper};
}

void CardPageView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Mid));
    const QRectF page = pageRect();
    painter.fillRect(page.translated(3, 3), QColor(0, 0, 0, 60));
    painter.fillRect(page, Qt::white);
    // With no card yet the paper stays blank.
    if (!card_.isEmpty()) {
        painter.setRenderHint(QPainter::Antialiasing);
        PaintCard(painter, card_, page);
    }
}
