/*
 * Makes a window take dropped local picture files: its filter accepts drags with an existing local
 * file and defers a drop's reading to the event loop, where each file is split into pages handed
 * to the read callback with a shown name and a clean-up.
 */
#include "ui/picture_drop.h"

#include "capture/image_intake.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QUuid>
#include <QWidget>

namespace {

// Only URLs naming existing regular files count, so folders and remote links are ignored.
QStringList localFiles(const QMimeData* data) {
    QStringList files;
    if (data == nullptr || !data->hasUrls()) {
        return files;
    }
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile() && QFileInfo(url.toLocalFile()).isFile()) {
            files << url.toLocalFile();
        }
    }
    return files;
}

} // namespace

PictureDrop::PictureDrop(QWidget* window, QString pageFolder, Read read)
    : QObject(window), pageFolder_(std::move(pageFolder)), read_(std::move(read)) {
    window->setAcceptDrops(true);
    window->installEventFilter(this);
}

bool PictureDrop::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (localFiles(drag->mimeData()).isEmpty()) {
            return false;
        }
        drag->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QStringList files = localFiles(drop->mimeData());
        if (files.isEmpty()) {
            return false;
        }
        drop->acceptProposedAction();
        // The zero-delay single shot lets the drop return first; files is captured by value so the
        // list outlives this call.
        QTimer::singleShot(0, this, [this, files] { readDropped(files); });
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}

void PictureDrop::readDropped(const QStringList& files) {
    for (const QString& file : files) {
        const QStringList pages = SplitPages(file, pageFolder_);
        for (qsizetype i = 0; i < pages.size(); ++i) {
            const QString& page = pages[i];
            // A path differing from the file is a page written here, deleted once it has been
            // read.
            const bool ownCopy = page != file;
            const QString shownName =
                QDir::toNativeSeparators(file) +
                (pages.size() > 1 ? QStringLiteral(", sayfa %1").arg(i + 1) : QString());
            read_(page, shownName, [page, ownCopy] {
                if (ownCopy) {
                    QFile::remove(page);
                }
            });
        }
    }
}

QStringList SplitPages(const QString& path, const QString& pageFolder) {
    QImageReader reader(path);
    reader.setAllocationLimit(kImageAllocationLimitMb);
    if (!reader.canRead() || reader.imageCount() <= 1) {
        return {path};
    }
    QDir().mkpath(pageFolder);
    const QString stem =
        QDir(pageFolder)
            .filePath(QStringLiteral("birakilan-") + QUuid::createUuid().toString(QUuid::Id128).left(12));
    QStringList pages;
    for (int i = 0; i < reader.imageCount(); ++i) {
        if (!reader.jumpToImage(i)) {
            break;
        }
        const QImage page = reader.read();
        const QString name = stem + QStringLiteral("-%1.png").arg(i + 1);
        if (page.isNull() || !page.save(name)) {
            break;
        }
        pages << name;
    }
    // A stop at any page leaves fewer names than images, which sends the whole file back as one
    // path.
    if (pages.size() == reader.imageCount()) {
        return pages;
    }
    // A file whose later pages cannot be read goes as it is: its first page, with the usual note.
    for (const QString& page : std::as_const(pages)) {
        QFile::remove(page);
    }
    return {path};
}
