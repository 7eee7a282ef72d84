#include "app/copydata_instance_link.h"

#include "core/app_title.h"

#include <QEventLoop>
#include <memory>

namespace {

// What the window procedure and the answer share: the answer may come after the wait was given up.
struct PendingAnswer {
    QEventLoop loop;
    bool answered = false;
    bool waiting = true;
    QString error;
};

} // namespace

InstanceChannel::HandOverResult CopyDataInstanceLink::handOver(const QString& path) {
    const std::optional<bool> read =
        SendPathByCopyData(kMainWindowClass.toStdU16String(), path.toStdU16String());
    if (!read) {
        return {};
    }
    return {true, *read ? QString() : QStringLiteral("Çalışan Vizor resmi okuyamadı: %1").arg(path)};
}

bool CopyDataInstanceLink::listen(InstanceChannel::Receiver receiver) {
    receiver_ = std::move(receiver);
    window_ = CopyDataWindow::Create(kMainWindowClass.toStdU16String(),
                                     [this](const std::u16string& path) { return receive(path); });
    return window_ != nullptr;
}

// The sender's SendMessage returns when this does: the scan command runs in a nested event loop.
bool CopyDataInstanceLink::receive(const std::u16string& path) {
    if (!receiver_) {
        return false;
    }
    auto pending = std::make_shared<PendingAnswer>();
    receiver_(
        QString::fromStdU16String(path),
        [pending](const QString& error) {
            pending->error = error;
            pending->answered = true;
            pending->loop.quit();
        },
        [pending] { return pending->waiting; });
    if (!pending->answered) {
        pending->loop.exec();
    }
    pending->waiting = false;
    return pending->answered && pending->error.isEmpty();
}
