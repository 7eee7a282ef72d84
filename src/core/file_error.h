#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

class QFileDevice;

// Why a file could not be written, for the end of a message: the usual causes in Turkish followed by
// the system's own words, e.g. "Diskte yer kalmadı (No space left on device)". systemError is the
// system's error number read right after the call that failed; 0 when there is none.
QString SystemErrorCause(int systemError);

// Why a file device failed: the system's error number when the caller read one, else Qt's reason where it
// has one, else the likely cause. Qt alone cannot say: a write that the system takes in part (a file size
// limit) and a failed flush inside commit() or copy() leave it with "Unknown error".
QString WriteFailureCause(const QFileDevice& file, int systemError = 0);

// Opens a file with mode. Returns why not, or an empty text.
QString OpenFile(QFileDevice& file, QIODevice::OpenMode mode);

// Writes all of bytes to a file opened with QIODevice::Unbuffered, so that a write the system takes only
// in part ends here with its cause. Returns why not, or an empty text.
QString WriteAllBytes(QFileDevice& file, const QByteArray& bytes);

// Writes a whole file: afterwards path holds either all of bytes or what it held before (a file written
// beside it and renamed over it only when complete). Returns why not, or an empty text.
QString WriteWholeFile(const QString& path, const QByteArray& bytes);

// Copies source's contents into target in the same way: whole or not at all. Returns why not, or an
// empty text.
QString CopyWholeFile(const QString& source, const QString& target);
