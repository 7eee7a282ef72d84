#pragma once

#include "core/guest_record.h"
#include "records/audit_trail.h"

#include <functional>
#include <optional>

class Prompter;
class RecordCommands;
struct SaveOutcome;

// The records' part in a reading and in "Kaydet": saving a guest record, clearing the form, closing and
// opening the list. RecordKeepingOf gives the desk's own; unit tests of the session give theirs.
struct RecordKeeping {
    std::function<SaveOutcome(const GuestRecord& record, AuditAction action)> save;
    std::function<void()> clearForm;
    std::function<void()> reopenList;
    // The row as the store holds it; nothing when there is no such row.
    std::function<std::optional<GuestRecord>(qint64 id)> savedRecord;
};

RecordKeeping RecordKeepingOf(RecordCommands& records);

// Tells the operator what a save did, in the words the desk has always used: a write the database
// refused asks "… Close & Open ?" (yes: the list is closed and opened) and ends in the error; a closed
// database ends in its error; fields the row does not hold as shown are listed in one message. Returns
// the row's number; throws EException when nothing was saved.
qint64 AnswerSaveOutcome(const SaveOutcome& outcome, Prompter& prompter,
                         const std::function<void()>& reopenList);
