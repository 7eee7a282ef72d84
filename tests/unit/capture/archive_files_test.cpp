/*
 * Tests the archive file helpers: the packed date number that names a side image, the suffixes
 * that keep saves within one two-second step apart, the fixed formats of working files, and the
 * errors raised for folders, images, extensions or disks that cannot take a file.
 */
#include "capture/archive_files.h"
#include "core/eexception.h"
#include "support/full_disk.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A uniform colour, so a reread JPEG pixel can be checked within a small tolerance despite
// compression.
QImage sample() {
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(qRgb(200, 80, 40));
    return image;
}

TEST(ArchiveFiles, FileDateNumberPacksTheMomentInTwoSecondSteps) {
    const QDateTime moment(QDate(2011, 8, 18), QTime(10, 30, 0));
    // Fields from the high bits down: years since 1980 (2011 − 1980 = 31), month, day, hour,
    // minute, and seconds halved (0).
    const std::uint32_t expected = (31u << 25) | (8u << 21) | (18u << 16) | (10u << 11) | (30u << 5) | 0u;
    EXPECT_EQ(DosFileDateNumber(moment), expected);
    EXPECT_EQ(expected, 1058165696u);
    EXPECT_EQ(ArchiveName(QStringLiteral("/a/"), moment), QStringLiteral("/a/kimlik1058165696.jpg"));
    // Seconds are halved: 10:30:01 is the same step, 10:30:02 the next.
    EXPECT_EQ(DosFileDateNumber(moment.addSecs(1)), expected);
    EXPECT_EQ(DosFileDateNumber(moment.addSecs(2)), expected + 1);
    // 2107 is 127 years after 1980, the largest value the seven year bits can hold.
    EXPECT_EQ(DosFileDateNumber(QDateTime(QDate(2107, 12, 31), QTime(23, 59, 58))) >> 25, 127u);
}

TEST(ArchiveFiles, SavesInTheSameTwoSecondsNeverOverwriteEachOther) {
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    const QDateTime moment(QDate(2011, 8, 18), QTime(10, 30, 0));
    QImage front = sample();
    QImage back = sample();
    back.fill(qRgb(20, 20, 220));

    const QString first = SaveSideImage(front, folder, moment);
    const QString second = SaveSideImage(back, folder, moment.addSecs(1));
    // The third save reuses the first one's moment and gets the next free suffix, _3, since both
    // earlier names are taken.
    const QString third = SaveSideImage(back, folder, moment);
    EXPECT_EQ(first, folder + QStringLiteral("kimlik1058165696.jpg"));
    EXPECT_EQ(second, folder + QStringLiteral("kimlik1058165696_2.jpg"));
    EXPECT_EQ(third, folder + QStringLiteral("kimlik1058165696_3.jpg"));
    // The front's file still holds the front.
    const QImage reread(first);
    // JPEG is lossy, so the red channel is compared within 8 of the written 200.
    EXPECT_NEAR(qRed(reread.pixel(20, 15)), 200, 8);
    EXPECT_EQ(QImageReader(second).format(), QByteArray("jpeg"));
}

TEST(ArchiveFiles, WorkingFilesHaveTheirFixedFormats) {
    QTemporaryDir dir;
    const QString lastOcr = dir.filePath(QStringLiteral("LastOCRImage"));
    SaveLastOcrImage(sample(), lastOcr);
    EXPECT_EQ(QImageReader(lastOcr).format(), QByteArray("jpeg"));

    const QString selection = dir.filePath(QStringLiteral("selection.tiff"));
    SaveSelectionImage(sample(), QRect(5, 5, 10, 8), selection);
    QImageReader tiff(selection);
    EXPECT_EQ(tiff.format(), QByteArray("tiff"));
    EXPECT_EQ(tiff.read().size(), QSize(10, 8));
    // An empty selection rectangle raises instead of writing a file.
    EXPECT_THROW(SaveSelectionImage(sample(), QRect(), selection), EException);
}

TEST(ArchiveFiles, UnwritableTargetsRaiseWithTheFileName) {
    QTemporaryDir dir;
    const QString missingFolder = dir.filePath(QStringLiteral("gone/"));
    try {
        SaveSideImage(sample(), missingFolder);
        FAIL() << "no error";
    } catch (const EException& error) {
        EXPECT_TRUE(error.text().contains(QStringLiteral("gone"))) << error.text().toStdString();
    }
    EXPECT_THROW(SaveSideImage(QImage(), dir.path() + QLatin1Char('/')), EException);
    // A side file whose extension names no writable format.
    EXPECT_THROW(WriteImageFile(sample(), dir.filePath(QStringLiteral("side.xyz"))), EException);
    // A refused write must leave no file behind under the requested name.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("side.xyz"))));
    WriteImageFile(sample(), dir.filePath(QStringLiteral("side.png")));
    EXPECT_EQ(QImageReader(dir.filePath(QStringLiteral("side.png"))).format(), QByteArray("png"));
}

TEST(ArchiveFiles, AFullDiskIsNamedAsTheCauseNotTheFormat) {
    QTemporaryDir dir;
    FullDisk disk(dir.path());
    disk.fill();
    // Pixel values change in every direction, so the compressed JPEG stays large instead of
    // shrinking to almost nothing.
    QImage noisy(600, 400, QImage::Format_RGB32);
    for (int y = 0; y < noisy.height(); ++y) {
        for (int x = 0; x < noisy.width(); ++x) {
            noisy.setPixel(x, y, qRgb((x * 7 + y * 13) % 256, (x * y) % 256, (x + y * 3) % 256));
        }
    }
    const QString folder = dir.path() + QLatin1Char('/');
    const std::function<void()> writes[] = {
        [&] { SaveSideImage(noisy, folder); },
        [&] { WriteImageFile(noisy, folder + QStringLiteral("son.jpg")); },
    };
    for (const auto& write : writes) {
        try {
            write();
            ADD_FAILURE() << "a full disk took the picture";
        } catch (const EException& error) {
            EXPECT_TRUE(error.text().contains(QStringLiteral("Diske yazılamadı")))
                << error.text().toStdString();
        }
    }
    disk.release();
    const QStringList left = QDir(dir.path()).entryList({QStringLiteral("*.jpg")});
    // After the disk is freed, no partly written JPEG may remain from either failed write.
    EXPECT_TRUE(left.isEmpty()) << left.join(u' ').toStdString();
}

} // namespace
