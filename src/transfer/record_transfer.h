#pragma once

#include <QObject>
#include <QString>

// How a transfer ended, for the caller to show: the status line, or the error box of a route that
// could not send. A sent record is counted once (AKTARILDI).
struct TransferOutcome {
    bool sent = false;
    QString status; // shown when not empty
    QString error;  // shown when not empty
};

// Hands the saved record to other software: another program's window, a web form or the
// front-office database. The scan session calls it after a reading when the site asks for it, after a
// hotkey scan of a listed document type, and for the "Aktar" command.
class RecordTransfer {
public:
    virtual ~RecordTransfer() = default;
    virtual TransferOutcome TransferRecord() = 0;
    // The record saved under id: the one on screen, whatever row the list has under its cursor.
    virtual TransferOutcome TransferSavedRecord(qint64 id) {
        Q_UNUSED(id);
        return TransferRecord();
    }
};

// The transfer while no route is set up: the request is only announced.
class NoTargetTransfer : public QObject, public RecordTransfer {
    Q_OBJECT
public:
    using QObject::QObject;
    TransferOutcome TransferRecord() override {
        Q_EMIT transferRequested();
        return {};
    }

Q_SIGNALS:
    void transferRequested();
};
