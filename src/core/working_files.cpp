/*
 * WorkingFiles removes its listed files when it is destroyed, so a reading that holds one cleans
 * up on every exit path. RemoveWorkingFilesLeftBefore sweeps a folder by modification time.
 */
#include "core/working_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

WorkingFiles::~WorkingFiles() {
    for (const QString& path : paths_) {
        if (!path.isEmpty()) {
            QFile::remove(path);
        }
    }
}

int RemoveWorkingFilesLeftBefore(const QString& folder, const QDateTime& before) {
    int notRemoved = 0;
    if (folder.isEmpty()) {
        return notRemoved;
    }
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& file : files) {
        // Only an old file that QFile::remove fails on is counted; newer files are left and not
        // counted.
        if (file.lastModified() < before && !QFile::remove(file.absoluteFilePath())) {
            ++notRemoved;
        }
    }
    return notRemoved;
}
