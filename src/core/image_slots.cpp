/*
 * Keeps one image and one selection per slot, indexed by the enum's value, and emits a signal on
 * each change.
 */
#include "core/image_slots.h"

void ImageSlots::setImage(ImageSlot slot, const QImage& image) {
    Slot& s = slots_[index(slot)];
    s.image = image;
    // A new image drops the old selection, which could lie outside the new size.
    s.selection = QRect();
    Q_EMIT imageChanged(slot);
}

void ImageSlots::setSelection(ImageSlot slot, const QRect& rect) {
    Slot& s = slots_[index(slot)];
    // Clipped to the image, so any rectangle over an empty image becomes empty.
    s.selection = rect.intersected(s.image.rect());
    Q_EMIT selectionChanged(slot);
}

QString ImageSlots::objectNameOf(ImageSlot slot) {
    switch (slot) {
    case ImageSlot::Work:
        return QStringLiteral("IMAGE_TEMP");
    case ImageSlot::Original:
        return QStringLiteral("IMAGE_ORJINAL");
    case ImageSlot::Front:
        return QStringLiteral("IMAGE_ON");
    case ImageSlot::Back:
        return QStringLiteral("IMAGE_ARKA");
    }
    return {};
}
