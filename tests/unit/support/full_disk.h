#pragma once

#include <QFile>
#include <QString>
#include <csignal>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>

// A file system of its own that the test can fill: a small tmpfs in a private mount namespace where
// the test may mount one; else a file size limit that stops every file growing past what it has.
class FullDisk {
public:
    explicit FullDisk(const QString& folder) : folder_(folder) {
        mounted_ = unshare(CLONE_NEWNS) == 0 &&
                   mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                   mount("tmpfs", folder.toLocal8Bit().constData(), "tmpfs", 0, "size=2m") == 0;
    }
    ~FullDisk() {
        release();
        if (mounted_) {
            umount2(folder_.toLocal8Bit().constData(), MNT_DETACH);
        }
    }
    void fill() {
        std::signal(SIGXFSZ, SIG_IGN);
        if (!mounted_) {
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
    QString folder_;
    bool mounted_ = false;
    bool limited_ = false;
    rlimit saved_{};
};
