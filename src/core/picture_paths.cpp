#include "core/picture_paths.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// A path of a Windows installation ("C:\...", "\\server\...") is absolute wherever it is read.
bool isAbsolute(const QString& path) {
    static const QRegularExpression windowsAbsolute(QStringLiteral(R"(^([A-Za-z]:[\\/]|\\\\))"));
    return QDir::isAbsolutePath(path) || windowsAbsolute.match(path).hasMatch();
}

QString relativeInside(const QString& folder, const QString& path) {
    const QString prefix = QDir::cleanPath(folder) + u'/';
    const QString cleaned = QDir::cleanPath(path);
    return cleaned.startsWith(prefix) ? cleaned.mid(prefix.size()) : QString();
}

} // namespace

QString StoredPicturePath(const QString& programFolder, const QString& path) {
    if (path.isEmpty() || programFolder.isEmpty() || !QDir::isAbsolutePath(path)) {
        return path;
    }
    QString relative = relativeInside(QFileInfo(programFolder).absoluteFilePath(), path);
    if (relative.isEmpty()) {
        // The folder may have been reached through a link; the files' real places still tell.
        const QString realFolder = QFileInfo(programFolder).canonicalFilePath();
        const QString realPath = QFileInfo(path).canonicalFilePath();
        if (!realFolder.isEmpty() && !realPath.isEmpty()) {
            relative = relativeInside(realFolder, realPath);
        }
    }
    return relative.isEmpty() ? path : relative;
}

QString PicturePathOnDisk(const QString& programFolder, const QString& stored) {
    if (stored.isEmpty() || isAbsolute(stored)) {
        return stored;
    }
    return QDir::cleanPath(QDir(programFolder).absoluteFilePath(stored));
}
