/*
 * Turns what the record, backup and transfer services return into status lines, notice boxes,
 * error boxes and confirmations through the Prompter. None of these functions keeps state between
 * calls.
 */
#include "session/service_outcomes.h"

#include "core/prompter.h"
#include "records/database_backup.h"
#include "records/record_commands.h"
#include "records/record_notice.h"
#include "transfer/record_transfer.h"

void ShowRecordNotice(Prompter& prompter, const RecordNotice& notice) {
    switch (notice.kind) {
    case RecordNotice::Kind::Status:
        prompter.ShowStatus(notice.text);
        break;
    case RecordNotice::Kind::Message:
        prompter.ShowMessage(notice.text);
        break;
    case RecordNotice::Kind::Error:
        prompter.ShowError(notice.text);
        break;
    }
}

void ShowRecordNotices(RecordCommands& records, Prompter& prompter) {
    // records is both the sender and the context object, so the connection ends when records is
    // destroyed. The captured prompter must live at least as long.
    QObject::connect(&records, &RecordCommands::notice, &records,
                     [&prompter](const RecordNotice& notice) { ShowRecordNotice(prompter, notice); });
}

void RunBackupAtStart(const DatabaseBackup& backup, Prompter& prompter, const QDate& today) {
    try {
        const BackupPlan plan = backup.planAtStart(today);
        // A Status plan shows its text and then returns at the next check, since only a Copy plan
        // goes on.
        if (plan.step == BackupPlan::Step::Status) {
            prompter.ShowStatus(plan.status);
        }
        // Declining the question skips the copy without any further message.
        if (plan.step != BackupPlan::Step::Copy || !prompter.Confirm(plan.question)) {
            return;
        }
        prompter.ShowStatus(plan.progress);
        // The plan that was confirmed is handed back to copy.
        const BackupOutcome outcome = backup.copy(plan);
        if (!outcome.error.isEmpty()) {
            prompter.ShowError(outcome.error);
        } else {
            prompter.ShowStatus(outcome.status);
        }
    } catch (const std::exception&) {
        // The start goes on whatever happened to the backup; the next start tries again.
    }
}

void DeleteOrRestoreCurrent(RecordCommands& records, Prompter& prompter) {
    const std::optional<DeleteOrRestore> request = records.deleteOrRestoreRequest();
    if (request && prompter.Confirm(request->question)) {
        records.deleteOrRestore(*request);
    }
}

void ShowTransferOutcome(Prompter& prompter, const TransferOutcome& outcome) {
    // When both a status and an error are set, both are shown, the status first.
    if (!outcome.status.isEmpty()) {
        prompter.ShowStatus(outcome.status);
    }
    if (!outcome.error.isEmpty()) {
        prompter.ShowError(outcome.error);
    }
}
