#pragma once

#include <QFile>
#include <QString>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>

// The two ways a test fills a disk. A small tmpfs of its own, in a private mount namespace, runs out of
// space ("No space left on device"); it needs the right to mount and a root that is a mount point, which
// a container or a plain chroot does not give. A file size limit stops every file growing past a byte
// ("File too large") and can be had anywhere.
enum class FullDiskKind { Tmpfs, FileSizeLimit };

inline const char* FullDiskKindName(FullDiskKind kind) {
    return kind == FullDiskKind::Tmpfs ? "Tmpfs" : "FileSizeLimit";
}

inline void PrintTo(FullDiskKind kind, std::ostream* out) {
    *out << FullDiskKindName(kind);
}

class FullDisk {
public:
    // The tmpfs where the test may mount one, else the file size limit. VIZOR_TEST_FULL_DISK=limit chooses
    // the limit where a mount could be had, to try that way here.
    explicit FullDisk(const QString& folder)
        : FullDisk(folder, qEnvironmentVariable("VIZOR_TEST_FULL_DISK") == QLatin1String("limit")
                               ? FullDiskKind::FileSizeLimit
                               : FullDiskKind::Tmpfs) {
        if (!ready()) {
            kind_ = FullDiskKind::FileSizeLimit;
        }
    }
    // Only the way asked for; ready() says whether it could be had and whyNot() why not.
    FullDisk(const QString& folder, FullDiskKind kind) : folder_(folder), kind_(kind) {
        if (kind == FullDiskKind::Tmpfs) {
            mountTmpfs();
        }
    }
    ~FullDisk() {
        release();
        if (mounted_) {
            umount2(folder_.toLocal8Bit().constData(), MNT_DETACH);
        }
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    FullDiskKind kind() const { return kind_; }
    bool ready() const { return kind_ == FullDiskKind::FileSizeLimit || mounted_; }
    const QString& whyNot() const { return whyNot_; }

    void fill() {
        // A write past the limit raises SIGXFSZ, which ends the process unless ignored; ignored, the write
        // fails with EFBIG as a program's would.
        std::signal(SIGXFSZ, SIG_IGN);
        if (kind_ == FullDiskKind::FileSizeLimit) {
            getrlimit(RLIMIT_FSIZE, &saved_);
            rlimit limit = saved_;
            limit.rlim_cur = 1;
            setrlimit(RLIMIT_FSIZE, &limit);
            limited_ = true;
            return;
        }
        QFile filler(folder_ + QStringLiteral("/filler"));
        filler.open(QIODevice::WriteOnly);
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
    }
    void release() {
        if (limited_) {
            setrlimit(RLIMIT_FSIZE, &saved_);
            limited_ = false;
        }
        QFile::remove(folder_ + QStringLiteral("/filler"));
    }

private:
    void mountTmpfs() {
        const auto failed = [this](const char* step) {
            whyNot_ = QStringLiteral("no tmpfs of its own here: %1: %2")
                          .arg(QLatin1String(step), QString::fromLocal8Bit(std::strerror(errno)));
        };
        if (unshare(CLONE_NEWNS) != 0) {
            return failed("unshare(CLONE_NEWNS)");
        }
        // Without this the tmpfs would show in the machine's own mount table too; it fails in a chroot
        // whose root is not a mount point.
        if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            return failed("making / private");
        }
        if (mount("tmpfs", folder_.toLocal8Bit().constData(), "tmpfs", 0, "size=2m") != 0) {
            return failed("mount tmpfs");
        }
        mounted_ = true;
    }

    QString folder_;
    FullDiskKind kind_;
    bool mounted_ = false;
    bool limited_ = false;
    rlimit saved_{};
    QString whyNot_;
};
