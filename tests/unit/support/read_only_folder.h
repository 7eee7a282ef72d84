#pragma once

#include <QString>
#include <sched.h>
#include <sys/mount.h>

// Makes a folder read-only for everyone, root included (tests run as root, whom file modes do not stop):
// a read-only bind mount of the folder on itself, in a private mount namespace. mounted() is false where
// the test may not mount.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString& folder) : path_(folder.toLocal8Bit()) {
        mounted_ = unshare(CLONE_NEWNS) == 0 &&
                   mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                   mount(path_.constData(), path_.constData(), nullptr, MS_BIND, nullptr) == 0;
        if (mounted_ &&
            mount(nullptr, path_.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
            umount2(path_.constData(), MNT_DETACH);
            mounted_ = false;
        }
    }
    ~ReadOnlyFolder() {
        if (mounted_) {
            umount2(path_.constData(), MNT_DETACH);
        }
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;
    bool mounted() const { return mounted_; }

private:
    QByteArray path_;
    bool mounted_ = false;
};
