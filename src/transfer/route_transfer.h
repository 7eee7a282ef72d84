#pragma once

#include "transfer/record_transfer.h"
#include "transfer/transfer_routes.h"

#include <QObject>

class RecordStore;

// The transfer of the desk: reads the current record back from the store, chooses the route
// (ChooseTransferRoute), sends, and counts a sent record once in AKTARILDI.
class RouteTransfer : public QObject, public RecordTransfer {
    Q_OBJECT
public:
    RouteTransfer(RecordStore& store, TransferRouteParts parts, QObject* parent = nullptr);

    // The store's current record.
    TransferOutcome TransferRecord() override;
    // The record saved under id (a reading's own save, the record on screen).
    TransferOutcome transferSaved(qint64 id);
    TransferOutcome TransferSavedRecord(qint64 id) override { return transferSaved(id); }

Q_SIGNALS:
    // A transfer begins, whatever route it then takes.
    void transferStarted();

private:
    RecordStore& store_;
    TransferRouteParts parts_;
};
