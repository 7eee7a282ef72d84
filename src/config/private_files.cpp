#include "config/private_files.h"

#include <QDirIterator>
#include <QFile>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif
#ifdef Q_OS_WIN
#include "config/private_acl_win32.h"

#include <QFileInfo>
#endif

namespace {

#ifdef Q_OS_UNIX
// Whether the entry lost rights it had; a link, or an entry of another user, is left as it is.
bool tighten(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (::lstat(name.constData(), &info) != 0 || S_ISLNK(info.st_mode) || info.st_uid != ::geteuid()) {
        return false;
    }
    const mode_t open = info.st_mode & (S_IRWXG | S_IRWXO);
    if (open == 0) {
        return false;
    }
    return ::chmod(name.constData(), info.st_mode & 07700) == 0;
}
#endif

#ifdef Q_OS_WIN
// Windows has no creation mask: the access list of each folder is made the user's alone, and what
// is later made in it inherits that list. Setting a folder's list also passes it down to the entries
// below that inherit, so a folder that was open is closed with all it holds.
bool tighten(const QString& path) {
    const std::wstring native = QDir::toNativeSeparators(path).toStdWString();
    const QFileInfo info(path);
    if (!info.exists() || info.isSymLink() || IsPrivateToCurrentUser(native)) {
        return false;
    }
    return MakePrivateToCurrentUser(native, info.isDir());
}
#endif

} // namespace

void MakeNewFilesPrivate() {
#ifdef Q_OS_UNIX
    ::umask(077);
#endif
}

int TightenPrivateFiles(const QStringList& paths, bool recursive) {
    int changed = 0;
#ifdef Q_OS_UNIX
    for (const QString& path : paths) {
        if (path.isEmpty()) {
            continue;
        }
        const bool wasOpen = tighten(path);
        changed += wasOpen ? 1 : 0;
        // A folder already private was closed with all it held at an earlier start, and what came since
        // was written private: the archive of years is not walked at every start.
        if (!recursive || !wasOpen) {
            continue;
        }
        QDirIterator it(path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            changed += tighten(it.next()) ? 1 : 0;
        }
    }
#elif defined(Q_OS_WIN)
    Q_UNUSED(recursive);
    for (const QString& path : paths) {
        changed += !path.isEmpty() && tighten(path) ? 1 : 0;
    }
#else
    Q_UNUSED(paths);
    Q_UNUSED(recursive);
#endif
    return changed;
}

QString PrivateFilesStatus(int changed) {
    if (changed <= 0) {
        return {};
    }
    return QStringLiteral("Kişisel veri dosyaları korumaya alındı: %1 dosya ve klasör artık yalnızca bu "
                          "kullanıcı tarafından okunabilir.")
        .arg(changed);
}
