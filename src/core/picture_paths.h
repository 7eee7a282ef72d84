#pragma once

#include <QString>

// Pictures inside the program folder are stored relative to it, so a moved or restored folder keeps
// them; a picture elsewhere, and every path of older rows, stays as it is.

// The text a record holds for the picture at `path`: relative to the program folder (with "/") when
// the picture lies inside it, else the path unchanged.
QString StoredPicturePath(const QString& programFolder, const QString& path);

// The full path of a stored picture in today's program folder; an absolute path is returned unchanged.
QString PicturePathOnDisk(const QString& programFolder, const QString& stored);
