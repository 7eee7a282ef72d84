#pragma once

#include <QString>

// Where an installed Vizor keeps the files a new program folder starts from: share/vizor beside the
// executable's bin folder, so a package and an unpacked tree alike find it.
QString DefaultFilesFolder(const QString& executableFolder);

// Copies the default definition files and the card template into a program folder that has no
// settings file yet; a file already there is kept. Returns the Turkish reason of the first copy that
// failed, or an empty text.
QString CopyDefaultFilesIntoNewFolder(const QString& defaultsFolder, const QString& programFolder);
