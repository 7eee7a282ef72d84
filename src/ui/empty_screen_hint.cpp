/*
 * Draws a help card over a view while the front image slot is empty. The widget is the view's
 * child, resized to the view's rect on every resize through the event filter, and shown or hidden
 * whenever the front image changes. Mouse events pass through to the view. The text is rebuilt at
 * each paint from the scanner-name callback.
 */
#include "ui/empty_screen_hint.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

EmptyScreenHint::EmptyScreenHint(ImageSlots& slots, QWidget* view, std::function<QString()> scannerName)
    : QWidget(view), slots_(slots), scannerName_(std::move(scannerName)) {
    setObjectName(QStringLiteral("EmptyScreenHint"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    view->installEventFilter(this);
    connect(&slots_, &ImageSlots::imageChanged, this, [this](ImageSlot slot) {
        if (slot == ImageSlot::Front) {
            follow();
        }
    });
    // The first call covers a view that already has a size or a front image when the hint is made.
    follow();
}

QString EmptyScreenHint::text() const {
    // A missing callback is treated the same as no scanner chosen.
    const QString scanner = scannerName_ ? scannerName_() : QString();
    const QString scan =
        scanner.isEmpty()
            ? QStringLiteral("F2: henüz bir tarayıcı seçilmedi; F2'ye basınca bağlı tarayıcılardan birini "
                             "ya da \"Dosyadan Seç\"i seçersiniz.")
            : QStringLiteral("F2: kimliği \"%1\" tarayıcısıyla tarar.").arg(scanner);
    return QStringLiteral("Kimlik okumak için:\n\n• ") + scan +
           QStringLiteral("\n• \"Dosyadan Seç\" düğmesi basılıyken F2: bir resim dosyası seçersiniz.\n"
                          "• Ya da resim dosyalarını (birkaç tane ya da çok sayfalı TIFF) bu alana "
                          "sürükleyip bırakın; her biri ayrı kayıt olarak okunur.");
}

void EmptyScreenHint::follow() {
    setGeometry(parentWidget()->rect());
    setVisible(slots_.isEmpty(ImageSlot::Front));
    // Raising keeps the card above sibling widgets added to the view after it.
    raise();
    update();
}

bool EmptyScreenHint::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        follow();
    }
    // Every event is passed on, so the view still gets its own resize handling.
    return QWidget::eventFilter(watched, event);
}

void EmptyScreenHint::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    constexpr int kMargin = 16;
    constexpr int kPadding = 14;
    // Card width is the widget's width minus 16 px on each side, capped at 520. A 300 px view
    // gives 268 and a 1000 px view gives 520; below 80 nothing is drawn.
    const int width = qMin(rect().width() - 2 * kMargin, 520);
    if (width < 80) {
        return;
    }
    QFont font = this->font();
    font.setPointSizeF(font.pointSizeF() * 1.1);
    painter.setFont(font);
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
    // The text is wrapped inside the padded width in a 10000 px tall box to find its height. The
    // card is that height plus 28, centred in the widget.
    const QRect measured = painter.boundingRect(QRect(0, 0, width - 2 * kPadding, 10000), flags, text());
    QRect box(0, 0, width, measured.height() + 2 * kPadding);
    box.moveCenter(rect().center());
    QPainterPath outline;
    outline.addRoundedRect(QRectF(box), 8, 8);
    // Near-opaque white (alpha 235) lets the image view show faintly through the card.
    painter.fillPath(outline, QColor(255, 255, 255, 235));
    painter.setPen(QPen(QColor(120, 140, 170), 1));
    painter.drawPath(outline);
    painter.setPen(QColor(30, 40, 60));
    painter.drawText(box.adjusted(kPadding, kPadding, -kPadding, -kPadding), flags, text());
}
