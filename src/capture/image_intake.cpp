#include "capture/image_intake.h"

#include "core/eexception.h"
#include "core/prompter.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

QImage ReadImageFile(const QString& path) {
    QImageReader reader(path);
    reader.setAllocationLimit(kImageAllocationLimitMb);
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull()) {
        RaiseError(QStringLiteral("Resim okunamadı: %1\n%2")
                       .arg(QDir::toNativeSeparators(path), reader.errorString()));
    }
    return image;
}

bool LoadGivenFile(const QString& path, ImageSlots& slots) {
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        return false;
    }
    slots.setImage(ImageSlot::Work, ReadImageFile(path));
    return true;
}

bool LoadChosenFile(const PictureChoice& choose, ImageSlots& slots, Prompter& prompter) {
    const std::optional<QString> chosen = choose();
    if (!chosen) {
        return false;
    }
    if (!QFileInfo(*chosen).isFile()) {
        prompter.ShowStatus(QStringLiteral("Resim Bulunamadı..."));
        return false;
    }
    slots.setImage(ImageSlot::Work, ReadImageFile(*chosen));
    prompter.ShowStatus(QStringLiteral("Resim Yüklendi..."));
    return true;
}
