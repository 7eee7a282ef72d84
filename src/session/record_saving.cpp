/*
 * Links the session's record needs to the desk's RecordCommands and turns a save's outcome into
 * what the operator sees.
 */
#include "session/record_saving.h"

#include "core/eexception.h"
#include "core/prompter.h"
#include "records/record_commands.h"

RecordKeeping RecordKeepingOf(RecordCommands& records) {
    return {
        [&records](const GuestRecord& record, AuditAction action) { return records.save(record, action); },
        [&records] { records.clearReadingForm(); }, [&records] { records.store().reopenRecords(); },
        [&records](qint64 id) -> std::optional<GuestRecord> {
            GuestRecord saved = records.store().guestRecord(id);
            // A row counts as found only when it carries the asked id; any other id means no such
            // row, so nothing is returned.
            return saved.id() == id ? std::optional(std::move(saved)) : std::nullopt;
        }};
}

qint64 AnswerSaveOutcome(const SaveOutcome& outcome, Prompter& prompter,
                         const std::function<void()>& reopenList) {
    // The list is reopened only when the operator agrees and a reopen function was given. The
    // error is still raised below when nothing was saved.
    if (outcome.failure == SaveOutcome::Failure::WriteFailed &&
        prompter.Confirm(outcome.error + QStringLiteral(" Close & Open ?")) && reopenList) {
        reopenList();
    }
    if (!outcome.saved()) {
        RaiseError(outcome.error);
    }
    if (!outcome.notSaved.isEmpty()) {
        prompter.ShowMessage(
            QStringLiteral("%1 numaralı kayıt kaydedildi, ancak şu alanlar ekrandaki gibi kaydedilmedi:\n")
                .arg(outcome.id) +
            outcome.notSaved.join(u'\n'));
    }
    return outcome.id;
}
