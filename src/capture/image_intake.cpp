#include "capture/image_intake.h"

#include "core/eexception.h"
#include "core/prompter.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <algorithm>

namespace {

void tellSkippedPages(const QString& path, int skipped, Prompter* prompter) {
    if (skipped > 0 && prompter != nullptr) {
        prompter->ShowMessage(
            QStringLiteral("%1 çok sayfalı bir resim: yalnız ilk sayfası okundu, %2 sayfa atlandı. "
                           "Diğer yüzü ayrı bir resim olarak taratınız veya seçiniz.")
                .arg(QDir::toNativeSeparators(path))
                .arg(skipped));
    }
}

} // namespace

QImage ReadImageFile(const QString& path, int* skippedPages) {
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

bool LoadGivenFile(const QString& path, ImageSlots& slots, Prompter* prompter) {
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        return false;
    }
    int skipped = 0;
    slots.setImage(ImageSlot::Work, ReadImageFile(path, &skipped));
    tellSkippedPages(path, skipped, prompter);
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
    int skipped = 0;
    slots.setImage(ImageSlot::Work, ReadImageFile(*chosen, &skipped));
    tellSkippedPages(*chosen, skipped, &prompter);
    prompter.ShowStatus(QStringLiteral("Resim Yüklendi..."));
    return true;
}
