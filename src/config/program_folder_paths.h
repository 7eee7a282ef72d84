#pragma once

#include <QString>

// A folder setting as this program folder reads it. A relative value lies below the program folder. An
// absolute value that an older start wrote as "<its program folder>/<usual>" is read as the relative
// `usual` when that old folder was moved away or is the original a copy was made from (it holds its own
// "Vizor.Ini"): the copy or the moved folder keeps its own folders instead of writing into the old place.
// Any other absolute value is the site's own choice and stays as written.
QString FolderSettingPath(const QString& value, const QString& programFolder, const QString& usual);
