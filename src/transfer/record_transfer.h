#pragma once

#include <QObject>

// Hands the record on screen to other software: another program's window, a web form or the
// front-office database. The scan session calls it after a reading when the site asks for it, after a
// hotkey scan of a listed document type, and for the "Aktar" command.
class RecordTransfer {
public:
    virtual ~RecordTransfer() = default;
    virtual void TransferRecord() = 0;
};

// The transfer while no route is set up: the request is only announced.
class NoTargetTransfer : public QObject, public RecordTransfer {
    Q_OBJECT
public:
    using QObject::QObject;
    void TransferRecord() override { Q_EMIT transferRequested(); }

Q_SIGNALS:
    void transferRequested();
};
