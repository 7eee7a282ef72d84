/*
 * Turns a folder setting into the path this program folder uses: an empty or relative value goes
 * below the program folder. An absolute value that ends in the usual name goes back below this
 * program folder when the folder before that name is this program folder, no longer exists, or
 * holds its own Vizor.Ini.
 */
#include "config/program_folder_paths.h"

#include "config/app_settings.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The folder `value` names with `usual` taken off its end; empty when it does not end so.
QString folderBefore(const QString& value, const QString& usual) {
    const QString path = QDir::cleanPath(QDir::fromNativeSeparators(value));
    const QString tail = QLatin1Char('/') + QDir::cleanPath(usual);
    // Example: value 'C:\Old\Vizor\Archive' with usual 'Archive' gives 'C:/Old/Vizor'; the match
    // ignores case.
    return path.endsWith(tail, Qt::CaseInsensitive) ? path.chopped(tail.size()) : QString();
}

bool wasProgramFolder(const QString& folder, const QString& programFolder) {
    if (folder.isEmpty()) {
        return false;
    }
    if (LiesInProgramFolder(folder, programFolder) && LiesInProgramFolder(programFolder, folder)) {
        return true;
    }
    return !QFileInfo::exists(folder) || QFileInfo::exists(folder + QStringLiteral("/Vizor.Ini"));
}

} // namespace

QString FolderSettingPath(const QString& value, const QString& programFolder, const QString& usual) {
    if (value.isEmpty()) {
        return InProgramFolder(usual, programFolder);
    }
    const QString resolved = InProgramFolder(value, programFolder);
    // A value that InProgramFolder changed is used as it comes back; an unchanged value goes on to
    // the check of its old program folder.
    if (resolved != value) {
        return resolved;
    }
    return wasProgramFolder(folderBefore(value, usual), programFolder) ? InProgramFolder(usual, programFolder)
                                                                       : value;
}
