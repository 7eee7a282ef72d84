#pragma once

#include <QImage>
#include <QObject>
#include <QRect>
#include <array>

// The four images of the main window: intake, colour copy, front and back side.
enum class ImageSlot { Work = 0, Original = 1, Front = 2, Back = 3 };

class ImageSlots : public QObject {
    Q_OBJECT
public:
    explicit ImageSlots(QObject* parent = nullptr) : QObject(parent) {}

    const QImage& image(ImageSlot slot) const { return slots_[index(slot)].image; }
    bool isEmpty(ImageSlot slot) const { return image(slot).isNull(); }
    void setImage(ImageSlot slot, const QImage& image);
    void clear(ImageSlot slot) { setImage(slot, QImage()); }

    // The rubber-band selection in image pixels; empty when nothing is selected.
    QRect selection(ImageSlot slot) const { return slots_[index(slot)].selection; }
    void setSelection(ImageSlot slot, const QRect& rect);

    static QString objectNameOf(ImageSlot slot);

Q_SIGNALS:
    void imageChanged(ImageSlot slot);
    void selectionChanged(ImageSlot slot);

private:
    struct Slot {
        QImage image;
        QRect selection;
    };
    static std::size_t index(ImageSlot slot) { return static_cast<std::size_t>(slot); }
    std::array<Slot, 4> slots_;
};
