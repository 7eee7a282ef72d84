#include "capture/image_intake.h"
#include "core/eexception.h"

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
    out << quint32(54 + 16) << quint32(0) << quint32(54);
    out << quint32(40) << qint32(30000) << qint32(30000) << quint16(1) << quint16(24) << quint32(0)
        << quint32(0) << qint32(2835) << qint32(2835) << quint32(0) << quint32(0);
    out.writeRawData("0123456789abcdef", 16);
    return bytes;
}

class ImageIntake : public ::testing::Test {
protected:
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = dir_.filePath(name);
        QFile file(path);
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

TEST_F(ImageIntake, ChosenFileCancelledVanishedOrLoaded) {
    slots_.setImage(ImageSlot::Work, previous());
    const PictureIntake cancelled = LoadChosenFile([] { return std::nullopt; }, slots_);
    EXPECT_FALSE(cancelled.loaded);
    EXPECT_TRUE(cancelled.status.isEmpty() && cancelled.message.isEmpty());

    const QString gone = dir_.filePath(QStringLiteral("gone.jpg"));
    const PictureIntake vanished = LoadChosenFile([&] { return gone; }, slots_);
    EXPECT_FALSE(vanished.loaded);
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
    ASSERT_EQ(QProcess::execute(QStringLiteral("convert"), {first, first, first, multi}), 0);
    const PictureIntake several = LoadGivenFile(multi, slots_);
    EXPECT_TRUE(several.loaded);
    EXPECT_EQ(slots_.image(ImageSlot::Work).size(), QSize(30, 20));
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
