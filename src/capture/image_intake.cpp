#include "capture/image_intake.h"

#include "capture/jpeg_completeness.h"
#include "core/eexception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <algorithm>

namespace {

// The decoder paints a JPEG cut short grey and only warns; the file's own markers tell. Files that are
// no JPEG, and files that cannot be opened, are left to the decoder to judge.
bool jpegFileIsWhole(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !file.peek(2).startsWith("\xFF\xD8")) {
        return true;
    }
    return JpegRunsToItsEnd(file.readAll());
}

// Loads the file into the intake view; the outcome's message tells of pages left out.
PictureIntake loadFile(const QString& path, ImageSlots& slots) {
    int skipped = 0;
    slots.setImage(ImageSlot::Work, ReadImageFile(path, &skipped));
    PictureIntake intake;
    intake.loaded = true;
    if (skipped > 0) {
        intake.message =
            QStringLiteral("%1 çok sayfalı bir resim: yalnız ilk sayfası okundu, %2 sayfa atlandı. "
                           "Diğer yüzü ayrı bir resim olarak taratınız veya seçiniz.")
                .arg(QDir::toNativeSeparators(path))
                .arg(skipped);
    }
    return intake;
}

} // namespace

QImage ReadImageFile(const QString& path, int* skippedPages) {
    if (!jpegFileIsWhole(path)) {
        RaiseError(QStringLiteral("Resim okunamadı: %1 (dosya bozuk)").arg(QDir::toNativeSeparators(path)));
    }
    QImageReader reader(path);
    reader.setAllocationLimit(kImageAllocationLimitMb);
    reader.setAutoTransform(true);
    const int pages = reader.imageCount();
    QImage image = reader.read();
    if (image.isNull()) {
        RaiseError(QStringLiteral("Resim okunamadı: %1\n%2")
                       .arg(QDir::toNativeSeparators(path), reader.errorString()));
    }
    if (skippedPages != nullptr) {
        *skippedPages = std::max(0, pages - 1);
    }
    return image;
}

PictureIntake LoadGivenFile(const QString& path, ImageSlots& slots) {
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        return {};
    }
    return loadFile(path, slots);
}

PictureIntake LoadChosenFile(const PictureChoice& choose, ImageSlots& slots) {
    const std::optional<QString> chosen = choose();
    if (!chosen) {
        return {};
    }
    if (!QFileInfo(*chosen).isFile()) {
        return {false, {}, QStringLiteral("Resim Bulunamadı...")};
    }
    PictureIntake intake = loadFile(*chosen, slots);
    intake.status = QStringLiteral("Resim Yüklendi...");
    return intake;
}
