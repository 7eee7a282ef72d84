/*
 * Sends a saved guest record along the route ChooseTransferRoute picks. The record is read back
 * from the store by id and handed to the route, and the store counts it only when the outcome says
 * it was sent.
 */
#include "transfer/route_transfer.h"

#include "records/record_store.h"

RouteTransfer::RouteTransfer(RecordStore& store, TransferRouteParts parts, QObject* parent)
    : QObject(parent), store_(store), parts_(std::move(parts)) {}

TransferOutcome RouteTransfer::TransferRecord() {
    return transferSaved(store_.currentId());
}

TransferOutcome RouteTransfer::transferSaved(qint64 id) {
    Q_EMIT transferStarted();
    const RouteChoice choice = ChooseTransferRoute(parts_);
    if (!choice.route) {
        return {false, choice.status, {}};
    }
    const GuestRecord record = store_.guestRecord(id);
    const TransferOutcome outcome = choice.route->send(record);
    if (outcome.sent) {
        store_.countTransfer(record.id());
    }
    return outcome;
}
