/*
 * Draws one slot of the shared ImageSlots, repainting whenever that slot reports a change: a
 * chequered ground first, then the image scaled to fit and centred over it.
 */
#include "capture/image_view.h"

#include <QPainter>

ImageView::ImageView(ImageSlots& slots, ImageSlot slot, QWidget* parent)
    : QWidget(parent), slots_(slots), slot_(slot) {
    setObjectName(ImageSlots::objectNameOf(slot));
    setMinimumSize(120, 80);
    connect(&slots_, &ImageSlots::imageChanged, this, [this](ImageSlot changed) {
        if (changed == slot_) {
            update();
        }
    });
}

// Largest rectangle with the image's aspect that fits the widget, centred; a 400×200 image in a
// 300×300 widget gives 300×150 at (0, 75). Empty when the slot holds no image.
QRect ImageView::targetRect() const {
    const QImage& image = slots_.image(slot_);
    if (image.isNull()) {
        return {};
    }
    const QSize fitted = image.size().scaled(size(), Qt::KeepAspectRatio);
    return QRect(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
}

void ImageView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    constexpr int cell = 8;
    for (int y = 0; y < height(); y += cell) {
        for (int x = 0; x < width(); x += cell) {
            // The parity of the cell's column plus row picks the shade, and the last cells are
            // clipped by the widget's edge.
            const bool light = ((x / cell) + (y / cell)) % 2 == 0;
            painter.fillRect(x, y, cell, cell, light ? QColor(0xF4, 0xF4, 0xF4) : QColor(0xE0, 0xE0, 0xE0));
        }
    }
    const QImage& image = slots_.image(slot_);
    if (!image.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(targetRect(), image);
    }
}
