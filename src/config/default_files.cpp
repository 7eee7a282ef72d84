/*
 * Finds the installed share/vizor folder from the executable's folder and seeds a new program
 * folder from it. The files below the defaults folder are walked, each is copied to the same
 * relative path under the program folder unless one is already there, and each new copy is limited
 * to its owner.
 */
#include "config/default_files.h"

#include "core/file_error.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

QString DefaultFilesFolder(const QString& executableFolder) {
    // cleanPath resolves the '..', so an executable in /opt/vizor/bin gives
    // /opt/vizor/share/vizor.
    return QDir::cleanPath(QDir(executableFolder).filePath(QStringLiteral("../share/vizor")));
}

QString CopyDefaultFilesIntoNewFolder(const QString& defaultsFolder, const QString& programFolder) {
    const QDir program(programFolder);
    // An existing Vizor.Ini marks the folder as already set up, so nothing is copied; a missing
    // defaults folder is no error either and also returns empty.
    if (!QFileInfo(defaultsFolder).isDir() || program.exists(QStringLiteral("Vizor.Ini"))) {
        return {};
    }
    const QDir defaults(defaultsFolder);
    QDirIterator files(defaultsFolder, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString source = files.next();
        const QString target = program.filePath(defaults.relativeFilePath(source));
        if (QFileInfo::exists(target)) {
            continue;
        }
        const QString cause = QDir().mkpath(QFileInfo(target).path())
                                  ? CopyWholeFile(source, target)
                                  : QStringLiteral("Klasör oluşturulamadı: ") +
                                        QDir::toNativeSeparators(QFileInfo(target).path());
        if (!cause.isEmpty()) {
            return QStringLiteral("Varsayılan dosya program klasörüne kopyalanamadı: %1\n%2")
                .arg(QDir::toNativeSeparators(target), cause);
        }
        // An installed copy is read-only and readable by all; the site edits its own, which, like every
        // file of the program folder, only the desk's user may read.
        QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    return {};
}
