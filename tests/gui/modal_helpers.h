#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>

// Runs handle on the next modal dialog of type D once it shows. It looks again on a timer rather
// than waiting in a nested event loop, so dialogs that open one after another each get their turn.
template <typename D> void whenModalShows(std::function<void(D*)> handle, int attemptsLeft = 500) {
    QTimer::singleShot(20, [handle = std::move(handle), attemptsLeft] {
        auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
        if (dialog && dialog->isVisible()) {
            handle(dialog);
        } else if (attemptsLeft > 0) {
            whenModalShows<D>(handle, attemptsLeft - 1);
        } else {
            qWarning("no modal dialog showed up");
        }
    });
}
