#pragma once

#include "form/image_slots.h"

#include <QWidget>

// Shows one image slot, fitted into the widget on a chessboard background.
class ImageView : public QWidget {
    Q_OBJECT
public:
    ImageView(ImageSlots& slots, ImageSlot slot, QWidget* parent = nullptr);

    ImageSlot slot() const { return slot_; }
    QSize sizeHint() const override { return {320, 220}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect targetRect() const;

    ImageSlots& slots_;
    ImageSlot slot_;
};
