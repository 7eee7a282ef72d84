/*
 * Turns file failures into causes an operator can read, and wraps Qt file writes so each reports
 * one. Every wrapper zeroes errno before the Qt call and reads it right after a failure.
 * WriteFailureCause then prefers that number, falls back to Qt's text, and finally gives a general
 * Turkish guess. The whole-file writers go through QSaveFile, so the target changes only at
 * commit(). On Windows no error number is read, so Qt's text decides.
 */
#include "core/file_error.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <cerrno>

namespace {

// The causes an operator can act on, in the operator's words; the system's own follow in brackets.
QString turkishCause(int systemError) {
    // Only these numbers get a Turkish cause. Any other number yields empty, and SystemErrorCause
    // then shows the system text alone. EDQUOT is guarded because not every platform defines it.
    switch (systemError) {
    case ENOSPC:
        return QStringLiteral("Diskte yer kalmadı");
    case EFBIG:
        return QStringLiteral("Dosya izin verilen en büyük boyuta ulaştı");
    case EROFS:
        return QStringLiteral("Disk salt okunur");
    case EACCES:
    case EPERM:
        return QStringLiteral("Yazma izni yok");
#ifdef EDQUOT
    case EDQUOT:
        return QStringLiteral("Disk kotası doldu");
#endif
    default:
        return {};
    }
}

// Qt's placeholder is matched both in English and as translated, because a loaded Qt translation
// changes the text.
bool isUnknown(const QString& reason) {
    return reason.isEmpty() || reason.contains(QLatin1String("Unknown error")) ||
           reason.contains(QCoreApplication::translate("QIODevice", "Unknown error"));
}

void clearSystemError() {
    // Zeroed before each call, so a nonzero value afterwards belongs to that call and not to an
    // earlier one.
    errno = 0;
}

// The system's error number of the call that just failed.
int lastSystemError() {
#ifdef Q_OS_WIN
    // Windows keeps a failed file call's reason in GetLastError(), which Qt's own text already carries.
    return 0;
#else
    return errno;
#endif
}

// The copy reads at most 1 MiB per loop, which bounds memory for large files.
constexpr qint64 kCopyChunk = 1 << 20;

} // namespace

QString SystemErrorCause(int systemError) {
    const QString system = qt_error_string(systemError);
    const QString turkish = turkishCause(systemError);
    // ENOSPC, for example, gives the Turkish text followed by the system's text in brackets. An
    // unlisted number gives qt_error_string's text alone.
    return turkish.isEmpty() ? system : turkish + QStringLiteral(" (") + system + u')';
}

QString WriteFailureCause(const QFileDevice& file, int systemError) {
    if (systemError != 0) {
        return SystemErrorCause(systemError);
    }
    const QString reason = file.errorString();
    // Qt's reason counts only when the device records an error and the text is not the
    // unknown-error placeholder.
    const bool known = file.error() != QFileDevice::NoError && !isUnknown(reason);
    return known ? reason : QStringLiteral("disk dolu veya klasör yazılamaz olabilir");
}

QString OpenFile(QFileDevice& file, QIODevice::OpenMode mode) {
    clearSystemError();
    return file.open(mode) ? QString() : WriteFailureCause(file, lastSystemError());
}

QString WriteAllBytes(QFileDevice& file, const QByteArray& bytes) {
    clearSystemError();
    if (file.write(bytes) == bytes.size()) {
        return {};
    }
    return WriteFailureCause(file, lastSystemError());
}

QString WriteWholeFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    // Unbuffered, so each write reaches the system at once and a partial write shows up in
    // WriteAllBytes rather than in a later flush.
    if (QString cause = OpenFile(file, QIODevice::WriteOnly | QIODevice::Unbuffered); !cause.isEmpty()) {
        return cause;
    }
    // On failure the unfinished file beside path goes with `file`; path keeps what it held.
    if (QString cause = WriteAllBytes(file, bytes); !cause.isEmpty()) {
        file.cancelWriting();
        return cause;
    }
    clearSystemError();
    // commit() puts the written file in place of path. errno was cleared just before, so a failure
    // here is traced to commit.
    if (!file.commit()) {
        return WriteFailureCause(file, lastSystemError());
    }
    return {};
}

QString CopyWholeFile(const QString& source, const QString& target) {
    QFile in(source);
    QSaveFile out(target);
    // The source is opened first, so a missing source returns before any temporary target is
    // created.
    if (QString cause = OpenFile(in, QIODevice::ReadOnly); !cause.isEmpty()) {
        return cause;
    }
    if (QString cause = OpenFile(out, QIODevice::WriteOnly | QIODevice::Unbuffered); !cause.isEmpty()) {
        return cause;
    }
    while (!in.atEnd()) {
        clearSystemError();
        const QByteArray chunk = in.read(kCopyChunk);
        // An empty read before atEnd is a read failure and is reported against the source. A
        // non-empty chunk must go to the target whole, or the copy is cancelled.
        QString cause =
            chunk.isEmpty() ? WriteFailureCause(in, lastSystemError()) : WriteAllBytes(out, chunk);
        if (!cause.isEmpty()) {
            out.cancelWriting();
            return cause;
        }
    }
    clearSystemError();
    if (!out.commit()) {
        return WriteFailureCause(out, lastSystemError());
    }
    return {};
}
