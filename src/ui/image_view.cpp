/*
 * Draws one slot's image over a chessboard or a dark gradient and turns mouse input into zoom, pan
 * and a selection that is kept in the slot. Two modes place the image. When fitted, zoom and
 * position come from the widget size at each paint; when free, zoom_ and origin_ hold them. A
 * wheel turn or the start of a pan leaves fitted mode, and fitToWindow or a new image returns to
 * it. All conversions between widget and image points go through imageToWidget and widgetToImage,
 * which read the current mode. A drag's corners stay in selectFrom_ and selectTo_ until the
 * release writes the selection to the slot.
 */
#include "ui/image_view.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace {
// Each 120-unit wheel notch multiplies the zoom by this; the result is kept between kMinZoom and
// kMaxZoom.
constexpr double kZoomStep = 1.25;
constexpr double kMinZoom = 0.02;
constexpr double kMaxZoom = 32.0;
// A drag shorter than this is a click, which drops the selection.
constexpr int kMinSelection = 3;
} // namespace

ImageView::ImageView(ImageSlots& slots, ImageSlot slot, QWidget* parent)
    : QWidget(parent), slots_(slots), slot_(slot),
      background_(slot == ImageSlot::Back ? ViewBackground::PhotoLike : ViewBackground::Chessboard) {
    setObjectName(ImageSlots::objectNameOf(slot));
    setMinimumSize(120, 80);
    setMouseTracking(false);
    // A new image in this slot drops any zoom, pan or drag that is in progress.
    connect(&slots_, &ImageSlots::imageChanged, this, [this](ImageSlot changed) {
        if (changed == slot_) {
            fitToWindow();
        }
    });
    connect(&slots_, &ImageSlots::selectionChanged, this, [this](ImageSlot changed) {
        if (changed == slot_) {
            update();
        }
    });
}

void ImageView::fitToWindow() {
    // Clearing the drag and pan state means a release after a refit does not act on stale corners.
    fitted_ = true;
    selectFrom_.reset();
    panFrom_.reset();
    update();
}

void ImageView::setBackground(ViewBackground background) {
    background_ = background;
    update();
}

// The largest zoom at which the whole image fits. A 2000x1000 image in a 500x400 widget gives
// min(0.25, 0.4) = 0.25; an empty image reports 1.0.
double ImageView::fittedZoom() const {
    const QImage& image = slots_.image(slot_);
    if (image.isNull()) {
        return 1.0;
    }
    return std::min(double(width()) / image.width(), double(height()) / image.height());
}

double ImageView::zoom() const {
    return fitted_ ? fittedZoom() : zoom_;
}

QRectF ImageView::imageRectOnWidget() const {
    const QImage& image = slots_.image(slot_);
    if (image.isNull()) {
        return {};
    }
    const QSizeF shown = QSizeF(image.size()) * zoom();
    // Fitted images are centred: continuing the example, the 500x250 image shown in 500x400 sits
    // at (0, 75).
    if (fitted_) {
        return QRectF(QPointF((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown);
    }
    return QRectF(origin_, shown);
}

QPointF ImageView::imageToWidget(const QPointF& point) const {
    return imageRectOnWidget().topLeft() + point * zoom();
}

QPointF ImageView::widgetToImage(const QPointF& point) const {
    return (point - imageRectOnWidget().topLeft()) / zoom();
}

// Rounds to the nearest pixel edge and clamps to 0..size, so a point past the image snaps to its
// border. Edges run up to width, not width-1, because they bound pixels rather than name them.
QPoint ImageView::imageEdgeAt(const QPointF& widgetPoint) const {
    const QSize size = slots_.image(slot_).size();
    const QPointF p = widgetToImage(widgetPoint);
    return QPoint(std::clamp(int(std::lround(p.x())), 0, size.width()),
                  std::clamp(int(std::lround(p.y())), 0, size.height()));
}

void ImageView::wheelEvent(QWheelEvent* event) {
    if (slots_.isEmpty(slot_) || event->angleDelta().y() == 0) {
        return;
    }
    const QPointF anchor = event->position();
    // Taken before fitted_ and zoom_ change, because widgetToImage reads both.
    const QPointF underPointer = widgetToImage(anchor);
    const double steps = event->angleDelta().y() / 120.0;
    // Example: one notch up from 1.0 gives 1.25, and two notches down give 1/1.5625 = 0.64.
    const double next = std::clamp(zoom() * std::pow(kZoomStep, steps), kMinZoom, kMaxZoom);
    fitted_ = false;
    zoom_ = next;
    // Keep the image point under the pointer where it was.
    origin_ = anchor - underPointer * zoom_;
    update();
    event->accept();
}

void ImageView::mousePressEvent(QMouseEvent* event) {
    if (slots_.isEmpty(slot_)) {
        return;
    }
    const QRect selection = slots_.selection(slot_);
    // With carrying on, a left press inside an existing selection starts a carry. It neither draws
    // a new rectangle nor pans.
    if (event->button() == Qt::LeftButton && carryingEnabled_ && !selection.isEmpty() &&
        selection.contains(widgetToImage(event->position()).toPoint())) {
        carrying_ = true;
        setCursor(Qt::DragCopyCursor);
        Q_EMIT selectionPickedUp();
        return;
    }
    if (event->button() == Qt::LeftButton) {
        // A new drag starts as an empty rectangle at the pressed edge.
        selectFrom_ = imageEdgeAt(event->position());
        selectTo_ = *selectFrom_;
        update();
    } else if (event->button() == Qt::RightButton || event->button() == Qt::MiddleButton) {
        if (event->button() == Qt::RightButton) {
            slots_.setSelection(slot_, QRect());
        }
        // Panning needs a free position, so a fitted view is first frozen at its current zoom and
        // place. The image therefore does not jump when the pan starts.
        if (fitted_) {
            zoom_ = fittedZoom();
            origin_ = imageRectOnWidget().topLeft();
            fitted_ = false;
        }
        panFrom_ = event->position();
    }
}

void ImageView::mouseMoveEvent(QMouseEvent* event) {
    if (carrying_) {
        // The press grabbed the pointer, so moves arrive here wherever the pointer is.
        Q_EMIT selectionCarried(event->globalPosition().toPoint());
    } else if (selectFrom_) {
        selectTo_ = imageEdgeAt(event->position());
        update();
    } else if (panFrom_) {
        // The origin moves by the pointer's step since the last move, so the image follows the
        // pointer.
        origin_ += event->position() - *panFrom_;
        panFrom_ = event->position();
        update();
    }
}

QRect ImageView::dragRect() const {
    if (!selectFrom_) {
        return {};
    }
    // Corners snap to the nearest pixel edge, so the rectangle covers the pixels between them.
    const QPoint a = *selectFrom_;
    const QPoint b = selectTo_;
    return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                 QSize(std::abs(a.x() - b.x()), std::abs(a.y() - b.y())));
}

void ImageView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && carrying_) {
        carrying_ = false;
        unsetCursor();
        Q_EMIT selectionDropped(event->globalPosition().toPoint());
    } else if (event->button() == Qt::LeftButton && selectFrom_) {
        selectTo_ = imageEdgeAt(event->position());
        const QRect rect = dragRect();
        selectFrom_.reset();
        // A rectangle narrower than kMinSelection widget pixels in either direction counts as a
        // click and clears the selection. At zoom 0.5, a rectangle 5 image pixels wide shows 2.5
        // wide and is dropped.
        const bool click = rect.width() * zoom() < kMinSelection || rect.height() * zoom() < kMinSelection;
        slots_.setSelection(slot_, click ? QRect() : rect);
        update();
    } else if (panFrom_) {
        panFrom_.reset();
    }
}

void ImageView::paintBackground(QPainter& painter) {
    if (background_ == ViewBackground::PhotoLike) {
        QLinearGradient gradient(0, 0, 0, height());
        gradient.setColorAt(0, QColor(0x5A, 0x5A, 0x5A));
        gradient.setColorAt(1, QColor(0x28, 0x28, 0x28));
        painter.fillRect(rect(), gradient);
        return;
    }
    constexpr int cell = 8;
    for (int y = 0; y < height(); y += cell) {
        for (int x = 0; x < width(); x += cell) {
            // Cells alternate by the parity of their column plus their row.
            const bool light = ((x / cell) + (y / cell)) % 2 == 0;
            painter.fillRect(x, y, cell, cell, light ? QColor(0xF4, 0xF4, 0xF4) : QColor(0xE0, 0xE0, 0xE0));
        }
    }
}

void ImageView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintBackground(painter);
    const QImage& image = slots_.image(slot_);
    if (image.isNull()) {
        return;
    }
    const QRectF target = imageRectOnWidget();
    if (background_ == ViewBackground::PhotoLike) {
        // A soft shadow below and right of the picture, as a print lying on a dark table.
        for (int i = 6; i >= 1; --i) {
            painter.fillRect(target.translated(i, i), QColor(0, 0, 0, 18));
        }
        painter.setPen(QPen(Qt::white, 3));
        painter.drawRect(target.adjusted(-2, -2, 2, 2));
    }
    // Smoothing applies only when shrinking; an enlarged image keeps hard pixel edges, so single
    // pixels stay distinct for selecting.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, zoom() < 1.0);
    painter.drawImage(target, image);

    // During a drag, the rectangle being drawn replaces the stored selection on screen.
    const QRect selection = selectFrom_ ? dragRect() : slots_.selection(slot_);
    if (!selection.isEmpty()) {
        const QRectF shown(
            imageToWidget(selection.topLeft()),
            imageToWidget(selection.topLeft() + QPoint(selection.width(), selection.height())));
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setBrush(QColor(0x33, 0x99, 0xFF, 40));
        painter.setPen(QPen(Qt::white, 1));
        painter.drawRect(shown);
        // A black dashed line over the white solid one keeps the frame visible on both light and
        // dark pictures.
        painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
        painter.drawRect(shown);
    }
}
