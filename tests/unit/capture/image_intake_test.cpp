/*
 * Tests LoadGivenFile and LoadChosenFile, which read a picture into the Work slot of an
 * ImageSlots. A red 4×4 picture is put in the slot first, so each failure can be checked to leave
 * it untouched. Missing files fail quietly, while undecodable, cut-short or oversized ones raise
 * an EException naming the file. The returned PictureIntake carries the status and message texts
 * that a load produces.
 */
#include "capture/image_intake.h"
#include "core/eexception.h"

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QImage previous() {
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    return image;
}

// A bitmap header that announces 30000 × 30000 pixels of 24 bits (2.5 GB) with almost no data.
QByteArray hugeBitmapHeader() {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("BM", 2);
    // File header: a total size of 54 header bytes plus 16 data bytes, a reserved zero, and pixel
    // data starting at byte 54.
    out << quint32(54 + 16) << quint32(0) << quint32(54);
    // A 40-byte info header: width and height 30000, one plane, 24 bits, no compression, then the
    // image size, resolution and palette fields.
    out << quint32(40) << qint32(30000) << qint32(30000) << quint16(1) << quint16(24) << quint32(0)
        << quint32(0) << qint32(2835) << qint32(2835) << quint32(0) << quint32(0);
    // Only 16 bytes of pixel data follow, far short of what the header announces.
    out.writeRawData("0123456789abcdef", 16);
    return bytes;
}

class ImageIntake : public ::testing::Test {
protected:
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = dir_.filePath(name);
        QFile file(path);
        // Open and write failures are not checked, so a failed write shows up only as a wrong
        // result later in the test.
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path;
    }
    QString writeImage(const QString& name) {
        const QString path = dir_.filePath(name);
        QImage image(30, 20, QImage::Format_RGB32);
        image.fill(Qt::blue);
        image.save(path);
        return path;
    }

    QTemporaryDir dir_;
    ImageSlots slots_;
};

TEST_F(ImageIntake, GivenFileLandsInTheIntakeViewAndAMissingOneSilentlyFails) {
    slots_.setImage(ImageSlot::Work, previous());
    // A missing file, an empty path and a folder each return false without raising.
    EXPECT_FALSE(LoadGivenFile(dir_.filePath(QStringLiteral("none.jpg")), slots_));
    EXPECT_FALSE(LoadGivenFile(QString(), slots_));
    EXPECT_FALSE(LoadGivenFile(dir_.path(), slots_)); // a folder is not a picture
    EXPECT_EQ(slots_.image(ImageSlot::Work), previous());

    EXPECT_TRUE(LoadGivenFile(writeImage(QStringLiteral("card.png")), slots_));
    EXPECT_EQ(slots_.image(ImageSlot::Work).size(), QSize(30, 20));
}

TEST_F(ImageIntake, UndecodableOrOversizedFilesRaiseNamingTheFileAndChangeNothing) {
    slots_.setImage(ImageSlot::Work, previous());
    const QString cases[] = {
        write(QStringLiteral("not-a-picture.jpg"), "this is text, not a JPEG"),
        write(QStringLiteral("truncated.png"), QByteArray("\x89PNG\r\n\x1a\n", 8)),
        write(QStringLiteral("enormous.bmp"), hugeBitmapHeader()),
    };
    for (const QString& path : cases) {
        try {
            LoadGivenFile(path, slots_);
            ADD_FAILURE() << "no error for " << path.toStdString();
        } catch (const EException& error) {
            EXPECT_TRUE(error.text().startsWith(QStringLiteral("Resim okunamadı: ")));
            EXPECT_TRUE(error.text().contains(QFileInfo(path).fileName())) << error.text().toStdString();
        }
        EXPECT_EQ(slots_.image(ImageSlot::Work), previous());
    }
}

// A JPEG cut short still decodes, grey below the cut, with only the decoder's warning: it is refused as
// a broken file. A whole one, also with a camera's trailer after its end, loads.
TEST_F(ImageIntake, AJpegCutShortIsABrokenFile) {
    QImage picture(200, 120, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            picture.setPixel(x, y, qRgb(x, y * 2, (x * y) % 256));
        }
    }
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(picture.save(&buffer, "JPG", 90));
    slots_.setImage(ImageSlot::Work, previous());
    // Cuts at 60 % of the file, just before its final two bytes, and after 300 bytes; each error
    // must give the full path followed by the broken-file note.
    for (const qsizetype cut : {jpeg.size() * 6 / 10, jpeg.size() - 2, qsizetype(300)}) {
        const QString path = write(QStringLiteral("kesik%1.jpg").arg(cut), jpeg.left(cut));
        try {
            LoadGivenFile(path, slots_);
            ADD_FAILURE() << "no error for a JPEG cut at " << cut << " of " << jpeg.size();
        } catch (const EException& error) {
            EXPECT_EQ(error.text(), QStringLiteral("Resim okunamadı: %1 (dosya bozuk)").arg(path));
        }
        EXPECT_EQ(slots_.image(ImageSlot::Work), previous());
    }
    EXPECT_TRUE(LoadGivenFile(write(QStringLiteral("tam.jpg"), jpeg), slots_));
    // Six extra bytes after the JPEG's end stand in for a camera's trailer and must not make the
    // file count as broken.
    EXPECT_TRUE(LoadGivenFile(write(QStringLiteral("ekli.jpg"), jpeg + QByteArray("KAMERA", 6)), slots_));
    EXPECT_EQ(slots_.image(ImageSlot::Work).size(), picture.size());
}

TEST_F(ImageIntake, ChosenFileCancelledVanishedOrLoaded) {
    slots_.setImage(ImageSlot::Work, previous());
    // A chooser that returns no path means the operator cancelled: nothing is loaded and neither
    // text is set.
    const PictureIntake cancelled = LoadChosenFile([] { return std::nullopt; }, slots_);
    EXPECT_FALSE(cancelled.loaded);
    EXPECT_TRUE(cancelled.status.isEmpty() && cancelled.message.isEmpty());

    const QString gone = dir_.filePath(QStringLiteral("gone.jpg"));
    const PictureIntake vanished = LoadChosenFile([&] { return gone; }, slots_);
    EXPECT_FALSE(vanished.loaded);
    // A chosen path that no longer exists gives a status text but no message, and the slot keeps
    // its picture.
    EXPECT_EQ(vanished.status, QStringLiteral("Resim Bulunamadı..."));
    EXPECT_TRUE(vanished.message.isEmpty());
    EXPECT_EQ(slots_.image(ImageSlot::Work), previous());

    const QString card = writeImage(QStringLiteral("kart.jpg"));
    const PictureIntake loaded = LoadChosenFile([&] { return card; }, slots_);
    EXPECT_TRUE(loaded.loaded);
    EXPECT_EQ(loaded.status, QStringLiteral("Resim Yüklendi..."));
    EXPECT_TRUE(loaded.message.isEmpty());
    EXPECT_EQ(slots_.image(ImageSlot::Work).size(), QSize(30, 20));
}

TEST_F(ImageIntake, AMultiPageFileGivesItsFirstPageAndSaysHowManyWereLeftOut) {
    const QString first = writeImage(QStringLiteral("first.png"));
    const QString multi = dir_.filePath(QStringLiteral("two-sides.tif"));
    // Needs an external convert command on the path to join three copies of the picture into one
    // three-page TIFF; the test stops if that fails.
    ASSERT_EQ(QProcess::execute(QStringLiteral("convert"), {first, first, first, multi}), 0);
    const PictureIntake several = LoadGivenFile(multi, slots_);
    EXPECT_TRUE(several.loaded);
    EXPECT_EQ(slots_.image(ImageSlot::Work).size(), QSize(30, 20));
    // The first of three pages is loaded, so the message reports two skipped pages, while the
    // status stays empty for a given file.
    EXPECT_TRUE(several.message.contains(QStringLiteral("2 sayfa atlandı"))) << several.message.toStdString();
    EXPECT_TRUE(several.status.isEmpty());

    const PictureIntake one = LoadGivenFile(first, slots_);
    EXPECT_TRUE(one.loaded);
    EXPECT_TRUE(one.message.isEmpty());
    // A multi-page file chosen by the operator tells of the pages too.
    const PictureIntake chosen = LoadChosenFile([&] { return multi; }, slots_);
    EXPECT_TRUE(chosen.message.contains(QStringLiteral("2 sayfa atlandı")));
    EXPECT_EQ(chosen.status, QStringLiteral("Resim Yüklendi..."));
}

} // namespace
