/*
 * Writes pictures to disk as image files: side images go into an archive folder under a name built
 * from the scan moment, a page image goes next to its side image, and the last OCR and selection
 * images go to given paths. Each write first encodes the picture in memory and then writes the
 * bytes. Either failure is raised as an error that names the native path and the cause.
 */
#include "capture/archive_files.h"

#include "core/eexception.h"
#include "core/file_error.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace {
// Attempt 1 gives base.jpg; later attempts give base_2.jpg, base_3.jpg and so on.
QString nameWithSuffix(const QString& base, int attempt) {
    if (attempt == 1) {
        return base + QStringLiteral(".jpg");
    }
    return base + QStringLiteral("_%1.jpg").arg(attempt);
}

[[noreturn]] void raiseWriteError(const QString& path, const QString& reason) {
    RaiseError(QStringLiteral("Resim kaydedilemedi: %1\n%2").arg(QDir::toNativeSeparators(path), reason));
}

// The picture's bytes in a format: encoded in memory, so that a failed encoder is always the format's
// fault and a failed write always the disk's.
QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // An empty array stands for a failed encode; callers treat empty as failure.
    return image.save(&buffer, format) ? bytes : QByteArray();
}

[[noreturn]] void raiseDiskError(const QString& path, const QString& cause) {
    raiseWriteError(path, QStringLiteral("Diske yazılamadı: ") + cause);
}
} // namespace

// Packs the moment into 32 bits like a DOS file stamp: year minus 1980 in bits 25-31, month 21-24,
// day 16-20, hour 11-15, minute 5-10 and halved seconds in 0-4.
std::uint32_t DosFileDateNumber(const QDateTime& moment) {
    const QDate date = moment.date();
    const QTime time = moment.time();
    // Seven bits of year: the format ends in 2107, and starts in 1980.
    const std::uint32_t year = static_cast<std::uint32_t>(std::clamp(date.year() - 1980, 0, 127));
    // Seconds keep two-second steps, so 59 becomes 29, and two saves within one such step get the
    // same number.
    return year << 25 | std::uint32_t(date.month()) << 21 | std::uint32_t(date.day()) << 16 |
           std::uint32_t(time.hour()) << 11 | std::uint32_t(time.minute()) << 5 |
           std::uint32_t(time.second() / 2);
}

// Gives the name that SaveSideImage's first attempt would take for the same moment; it does not
// check whether that file exists.
QString ArchiveName(const QString& archiveFolder, const QDateTime& moment) {
    return nameWithSuffix(
        archiveFolder + QStringLiteral("kimlik") + QString::number(DosFileDateNumber(moment)), 1);
}

QString SaveSideImage(const QImage& image, const QString& archiveFolder, const QDateTime& moment) {
    if (image.isNull()) {
        RaiseError(QStringLiteral("Kaydedilecek resim yok."));
    }
    const QString base =
        archiveFolder + QStringLiteral("kimlik") + QString::number(DosFileDateNumber(moment));
    // Encoded once before the name loop, so a retry only repeats the file claim.
    const QByteArray bytes = encoded(image, "JPG");
    if (bytes.isEmpty()) {
        raiseWriteError(nameWithSuffix(base, 1), QStringLiteral("JPEG yazılamadı"));
    }
    // Claiming the name with an exclusive create keeps two saves from ever sharing one.
    for (int attempt = 1;; ++attempt) {
        const QString path = nameWithSuffix(base, attempt);
        QFile file(path);
        const QString claim =
            OpenFile(file, QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered);
        // A failed claim on a path that now exists means another save holds that name, so the next
        // suffix is tried; any other failure is a disk error.
        if (!claim.isEmpty()) {
            if (QFileInfo::exists(path)) {
                continue;
            }
            raiseDiskError(path, claim);
        }
        // The partial file is removed before raising, so the name is not left holding a broken
        // image.
        if (const QString cause = WriteAllBytes(file, bytes); !cause.isEmpty()) {
            file.close();
            QFile::remove(path);
            raiseDiskError(path, cause);
        }
        return path;
    }
}

QString PageBesideSidePath(const QString& sideImagePath) {
    QString path = sideImagePath;
    // The extension check ignores case: side.JPG gives side_sayfa.jpg, while side.png gives
    // side.png_sayfa.jpg.
    if (path.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive)) {
        path.chop(4);
    }
    return path + QStringLiteral("_sayfa.jpg");
}

QString SavePageBesideSide(const QImage& page, const QString& sideImagePath) {
    const QString path = PageBesideSidePath(sideImagePath);
    WriteImageFile(page, path, "JPG");
    return path;
}

void WriteImageFile(const QImage& image, const QString& path, const char* format) {
    // With no format given, the path's suffix chooses it; an empty suffix hands the encoder no
    // format at all.
    const QByteArray chosen = format ? QByteArray(format) : QFileInfo(path).suffix().toLatin1();
    const QByteArray bytes = encoded(image, chosen.isEmpty() ? nullptr : chosen.constData());
    if (bytes.isEmpty()) {
        raiseWriteError(path, QStringLiteral("Bu biçimde yazılamıyor: %1").arg(QString::fromLatin1(chosen)));
    }
    if (const QString cause = WriteWholeFile(path, bytes); !cause.isEmpty()) {
        raiseDiskError(path, cause);
    }
}

void SaveLastOcrImage(const QImage& image, const QString& lastOcrImagePath) {
    WriteImageFile(image, lastOcrImagePath, "JPG");
}

QImage SaveSelectionImage(const QImage& image, const QRect& selection, const QString& selectionImagePath) {
    // The selection is clipped to the picture first; one lying wholly outside it is rejected like
    // an empty one.
    const QRect area = selection.intersected(image.rect());
    if (area.isEmpty()) {
        RaiseError(QStringLiteral("Resim üzerinde bir alan seçiniz."));
    }
    QImage part = image.copy(area);
    // Written as TIFF whatever the path's extension says, and the clipped part is returned to the
    // caller.
    WriteImageFile(part, selectionImagePath, "TIFF");
    return part;
}
