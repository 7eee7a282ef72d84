#pragma once

#include "core/image_slots.h"

#include <QPointF>
#include <QWidget>
#include <optional>

enum class ViewBackground { Chessboard, PhotoLike };

// Shows one image slot. It starts fitted to the widget; the wheel zooms around the pointer, a drag
// with the left button draws the selection rectangle (kept in the slot, in image pixels), a drag
// with the right or middle button pans. A right click also drops the selection. A new image is
// fitted again.
//
// With carrying enabled, a left press inside the selection picks the selection up instead: the view
// reports the pointer's screen position while it moves and where it was released, and the owner
// decides what the drop means.
class ImageView : public QWidget {
    Q_OBJECT
public:
    ImageView(ImageSlots& slots, ImageSlot slot, QWidget* parent = nullptr);

    ImageSlot slot() const { return slot_; }
    QSize sizeHint() const override { return {320, 220}; }

    void fitToWindow();
    bool isFitted() const { return fitted_; }
    // Widget pixels per image pixel.
    double zoom() const;
    void setBackground(ViewBackground background);
    ViewBackground background() const { return background_; }

    void setSelectionCarrying(bool enabled) { carryingEnabled_ = enabled; }
    bool carryingSelection() const { return carrying_; }

    QPointF imageToWidget(const QPointF& point) const;
    QPointF widgetToImage(const QPointF& point) const;

Q_SIGNALS:
    void selectionPickedUp();
    void selectionCarried(const QPoint& globalPosition);
    void selectionDropped(const QPoint& globalPosition);

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    double fittedZoom() const;
    QRectF imageRectOnWidget() const;
    QPoint imageEdgeAt(const QPointF& widgetPoint) const;
    QRect dragRect() const;
    void paintBackground(QPainter& painter);

    ImageSlots& slots_;
    ImageSlot slot_;
    ViewBackground background_;
    bool fitted_ = true;
    double zoom_ = 1.0;
    // Widget position of the image's top-left corner while zoomed.
    QPointF origin_;
    std::optional<QPoint> selectFrom_;
    QPoint selectTo_;
    std::optional<QPointF> panFrom_;
    bool carryingEnabled_ = false;
    bool carrying_ = false;
};
