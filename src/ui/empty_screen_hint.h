#pragma once

#include "core/image_slots.h"

#include <QWidget>
#include <functional>

// The words over the empty front-side view that tell a new operator how a document gets in: F2 with
// the chosen scanner (or that none is chosen yet), "Dosyadan Seç", or a picture dropped here. Shown
// while the front side is empty; it lets the mouse through to the view.
class EmptyScreenHint : public QWidget {
    Q_OBJECT
public:
    // scannerName: the chosen scanner, empty when none is; asked at every paint, so it is never stale.
    EmptyScreenHint(ImageSlots& slots, QWidget* view, std::function<QString()> scannerName);

    QString text() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow();

    ImageSlots& slots_;
    std::function<QString()> scannerName_;
};
