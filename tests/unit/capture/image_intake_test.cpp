#include "capture/image_intake.h"
#include "core/eexception.h"
#include "recording_prompter.h"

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
    RecordingPrompter prompter_;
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
    EXPECT_FALSE(LoadChosenFile([] { return std::nullopt; }, slots_, prompter_));
    EXPECT_TRUE(prompter_.shown.isEmpty());

    const QString gone = dir_.filePath(QStringLiteral("gone.jpg"));
    EXPECT_FALSE(LoadChosenFile([&] { return gone; }, slots_, prompter_));
    EXPECT_EQ(prompter_.shown, QStringList{QStringLiteral("status: Resim Bulunamadı...")});
    EXPECT_EQ(slots_.image(ImageSlot::Work), previous());

    prompter_.shown.clear();
    const QString card = writeImage(QStringLiteral("kart.jpg"));
    EXPECT_TRUE(LoadChosenFile([&] { return card; }, slots_, prompter_));
    EXPECT_EQ(prompter_.shown, QStringList{QStringLiteral("status: Resim Yüklendi...")});
    EXPECT_EQ(slots_.image(ImageSlot::Work).size(), QSize(30, 20));
}

TEST_F(ImageIntake, AMultiPageFileGivesItsFirstPageAndSaysHowManyWereLeftOut) {
    const QString first = writeImage(QStringLiteral("first.png"));
    const QString multi = dir_.filePath(QStringLiteral("two-sides.tif"));
    ASSERT_EQ(QProcess::execute(QStringLiteral("convert"), {first, first, first, multi}), 0);
    EXPECT_TRUE(LoadGivenFile(multi, slots_, &prompter_));
    EXPECT_EQ(slots_.image(ImageSlot::Work).size(), QSize(30, 20));
    ASSERT_EQ(prompter_.shown.size(), 1);
    EXPECT_TRUE(prompter_.shown[0].contains(QStringLiteral("2 sayfa atlandı")))
        << prompter_.shown[0].toStdString();

    prompter_.shown.clear();
    EXPECT_TRUE(LoadGivenFile(first, slots_, &prompter_));
    EXPECT_TRUE(prompter_.shown.isEmpty());
}

} // namespace
