#include "capture/archive_files.h"

#include "core/eexception.h"
#include "core/file_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>

namespace {
QString nameWithSuffix(const QString& base, int attempt) {
    if (attempt == 1) {
        return base + QStringLiteral(".jpg");
    }
    return base + QStringLiteral("_%1.jpg").arg(attempt);
}

[[noreturn]] void raiseWriteError(const QString& path, const QString& reason) {
    RaiseError(QStringLiteral("Resim kaydedilemedi: %1\n%2").arg(QDir::toNativeSeparators(path), reason));
}

// Why an encoder gave up: the file's own error (a full disk, a lost folder) when it has one, since
// the format is then not the cause.
QString encodeFailure(const QFileDevice& file, const QString& formatReason) {
    if (file.error() == QFileDevice::NoError) {
        return formatReason;
    }
    return QStringLiteral("Diske yazılamadı (disk dolu veya klasör yazılamaz olabilir): ") +
           WriteFailureCause(file);
}
} // namespace

std::uint32_t DosFileDateNumber(const QDateTime& moment) {
    const QDate date = moment.date();
    const QTime time = moment.time();
    // Seven bits of year: the format ends in 2107, and starts in 1980.
    const std::uint32_t year = static_cast<std::uint32_t>(std::clamp(date.year() - 1980, 0, 127));
    return year << 25 | std::uint32_t(date.month()) << 21 | std::uint32_t(date.day()) << 16 |
           std::uint32_t(time.hour()) << 11 | std::uint32_t(time.minute()) << 5 |
           std::uint32_t(time.second() / 2);
}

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
    // Claiming the name with an exclusive create keeps two saves from ever sharing one.
    for (int attempt = 1;; ++attempt) {
        const QString path = nameWithSuffix(base, attempt);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (QFileInfo::exists(path)) {
                continue;
            }
            raiseWriteError(path, WriteFailureCause(file));
        }
        const bool written = image.save(&file, "JPG") && file.flush();
        const QString reason = encodeFailure(file, QStringLiteral("JPEG yazılamadı"));
        file.close();
        if (!written || file.error() != QFileDevice::NoError) {
            // By name: the open file's own remove() refuses while its unwritten data is pending.
            QFile::remove(path);
            raiseWriteError(path, written ? encodeFailure(file, reason) : reason);
        }
        return path;
    }
}

QString PageBesideSidePath(const QString& sideImagePath) {
    QString path = sideImagePath;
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
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        raiseWriteError(path, WriteFailureCause(file));
    }
    QByteArray chosen = format ? QByteArray(format) : QFileInfo(path).suffix().toLatin1();
    if (!image.save(&file, chosen.isEmpty() ? nullptr : chosen.constData())) {
        const QString reason = encodeFailure(
            file, QStringLiteral("Bu biçimde yazılamıyor: %1").arg(QString::fromLatin1(chosen)));
        file.cancelWriting();
        raiseWriteError(path, reason);
    }
    // commit() renames even when its own flush failed; a full disk would leave a cut-off picture.
    if (!file.flush()) {
        const QString reason = encodeFailure(file, WriteFailureCause(file));
        file.cancelWriting();
        raiseWriteError(path, reason);
    }
    if (!file.commit()) {
        raiseWriteError(path, WriteFailureCause(file));
    }
}

void SaveLastOcrImage(const QImage& image, const QString& lastOcrImagePath) {
    WriteImageFile(image, lastOcrImagePath, "JPG");
}

QImage SaveSelectionImage(const QImage& image, const QRect& selection, const QString& selectionImagePath) {
    const QRect area = selection.intersected(image.rect());
    if (area.isEmpty()) {
        RaiseError(QStringLiteral("Resim üzerinde bir alan seçiniz."));
    }
    QImage part = image.copy(area);
    WriteImageFile(part, selectionImagePath, "TIFF");
    return part;
}
