/*
 * Drives ImageView directly, over an ImageSlots store holding a 100 by 100 red square, with
 * synthetic mouse and wheel events. Results are read back through the view's own mapping methods,
 * widgetToImage and imageToWidget, and through the selection stored in the slots. The geometry is
 * therefore checked without looking at pixels, except in the background test, which grabs the
 * rendering.
 */
#include "ui/image_view.h"

#include <QTest>
#include <QWheelEvent>

// The side views: rubber-band selection in image pixels, wheel zoom around the pointer, panning,
// fitting a new image and the two backgrounds.
class ImageViewTest : public QObject {
    Q_OBJECT
private:
    static QImage square() {
        QImage image(100, 100, QImage::Format_RGB32);
        image.fill(qRgb(200, 40, 40));
        return image;
    }
    // Builds a vertical wheel event of delta (120 per notch) at the widget point at and delivers
    // it synchronously, so the zoom has already changed when this returns.
    static void wheel(ImageView& view, QPointF at, int delta) {
        QWheelEvent event(at, view.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(&view, &event);
    }

private Q_SLOTS:
    void dragSelectsInImagePixelsAndAClickDropsTheSelection() {
        ImageSlots slots;
        slots.setImage(ImageSlot::Front, square());
        ImageView view(slots, ImageSlot::Front);
        view.resize(200, 200); // twice the image's size, no margin
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));

        QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(120, 100));
        QTest::mouseMove(&view, QPoint(60, 70));
        QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(20, 40));
        // At zoom 2 the press (120,100) maps to image (60,50) and the release (20,40) to (10,20);
        // the selection is the normalised rectangle between them, x 10 to 60 and y 20 to 50,
        // whatever the drag's direction.
        QCOMPARE(slots.selection(ImageSlot::Front), QRect(10, 20, 50, 30));

        // Dragging past the edge stops at the image's border.
        QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(150, 150));
        // (199,199) maps to about (99.5,99.5); the rectangle must end at the 100-pixel border, so
        // starting from (75,75) it is 25 by 25.
        QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(199, 199));
        QCOMPARE(slots.selection(ImageSlot::Front), QRect(75, 75, 25, 25));

        // A press and release at one point is no drag, and it clears the existing selection.
        QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(50, 50));
        QVERIFY(slots.selection(ImageSlot::Front).isEmpty());
    }

    void wheelZoomsAroundThePointerAndANewImageIsFittedAgain() {
        ImageSlots slots;
        slots.setImage(ImageSlot::Back, square());
        ImageView view(slots, ImageSlot::Back);
        view.resize(300, 200);
        // Fitting takes the smaller of 300/100 and 200/100, so the square is at zoom 2 even though
        // the view is never shown.
        QCOMPARE(view.zoom(), 2.0);
        const QPointF pointer(170, 60);
        const QPointF underPointer = view.widgetToImage(pointer);

        wheel(view, pointer, 120);
        QVERIFY(!view.isFitted());
        // One notch up multiplies the zoom by 1.25, from 2 to 2.5, and the image point under the
        // pointer stays under it.
        QCOMPARE(view.zoom(), 2.5);
        QCOMPARE(view.widgetToImage(pointer), underPointer);
        wheel(view, pointer, -240);
        // Two notches down divide twice by 1.25: 2.5 / 1.5625 = 1.6.
        QCOMPARE(view.zoom(), 1.6);
        QCOMPARE(view.widgetToImage(pointer), underPointer);

        // A right-button drag moves the picture with the pointer.
        const QPointF before = view.imageToWidget(QPointF(0, 0));
        QTest::mousePress(&view, Qt::RightButton, {}, QPoint(100, 100));
        QTest::mouseMove(&view, QPoint(130, 90));
        QTest::mouseRelease(&view, Qt::RightButton, {}, QPoint(130, 90));
        // The image origin moves by the drag's offset, (130,90) minus (100,100).
        QCOMPARE(view.imageToWidget(QPointF(0, 0)), before + QPointF(30, -10));

        slots.setImage(ImageSlot::Back, square());
        // Setting a new image, even one of the same size, drops the manual zoom and fits again to
        // 2.
        QVERIFY(view.isFitted());
        QCOMPARE(view.zoom(), 2.0);
    }

    void frontShowsAChessboardAndBackAPhotoLikeBackground() {
        ImageSlots slots;
        ImageView front(slots, ImageSlot::Front);
        ImageView back(slots, ImageSlot::Back);
        QCOMPARE(front.background(), ViewBackground::Chessboard);
        QCOMPARE(back.background(), ViewBackground::PhotoLike);
        front.resize(64, 64);
        back.resize(64, 64);
        const QImage frontPixels = front.grab().toImage();
        // Pixels (1,1) and (9,1) must land on squares of the two different greys, 0xF4 and 0xE0.
        QCOMPARE(frontPixels.pixel(1, 1), qRgb(0xF4, 0xF4, 0xF4));
        QCOMPARE(frontPixels.pixel(9, 1), qRgb(0xE0, 0xE0, 0xE0));
        // Only an upper bound on the back view's grey level is checked, not an exact colour: the
        // photo-like background must be dark.
        QVERIFY(qGray(back.grab().toImage().pixel(1, 1)) < 0x60);
    }
};

QTEST_MAIN(ImageViewTest)
#include "image_view_test.moc"
