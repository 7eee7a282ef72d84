#pragma once

#include <QDateTime>
#include <QImage>
#include <QRect>
#include <QString>
#include <cstdint>

// A moment packed as a 32-bit DOS file date: year - 1980, month, day, hour, minute, seconds / 2
// from the high bits down. Its resolution is two seconds.
std::uint32_t DosFileDateNumber(const QDateTime& moment);

// archiveFolder + "kimlik" + the packed number + ".jpg".
QString ArchiveName(const QString& archiveFolder, const QDateTime& moment);

// Saves a document side as JPEG under the archive name of the moment and returns the path. A
// second save within the same two seconds gets "_2", "_3", ... before the extension, so a fast
// duplex scan never points one side's record at the other side's image. Raises on failure.
QString SaveSideImage(const QImage& image, const QString& archiveFolder,
                      const QDateTime& moment = QDateTime::currentDateTime());

// The whole picture a side was cut from (a flatbed page, a photograph), kept beside the side's archive
// picture as its name without ".jpg" + "_sayfa.jpg"; returns that path. Raises on failure.
QString SavePageBesideSide(const QImage& page, const QString& sideImagePath);
QString PageBesideSidePath(const QString& sideImagePath);

// Writes an image in the given format ("JPG", "TIFF"), or the one the path's extension names when
// format is empty. Raises with the file's name on failure.
void WriteImageFile(const QImage& image, const QString& path, const char* format = nullptr);

// The grey working image the OCR engine reads: JPEG, although the name has no extension.
void SaveLastOcrImage(const QImage& image, const QString& lastOcrImagePath);

// The selected part of a side, cut out and stored as TIFF; returns the part. Raises when the selection is
// empty.
QImage SaveSelectionImage(const QImage& image, const QRect& selection, const QString& selectionImagePath);
