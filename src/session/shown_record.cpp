/*
 * Decides whether the form must be saved before a transfer. An empty form gives an empty
 * ShownRecord, and a saved row that matches the form gives its id with savedFirst false. Anything
 * else is saved through saveShown.
 */
#include "core/reading_form.h"
#include "session/reading_pipeline.h"

namespace {

bool FormIsEmpty(const GuestRecord& shown) {
    if (shown.id() > 0) {
        return false;
    }
    // Whitespace alone leaves the form counted as empty.
    for (const QString& text : shown.texts()) {
        if (!text.trimmed().isEmpty()) {
            return false;
        }
    }
    return true;
}

// An edit left empty never erases a stored value, so it is no difference to save.
bool DiffersFromRow(const GuestRecord& shown, const GuestRecord& row) {
    for (auto it = shown.texts().begin(); it != shown.texts().end(); ++it) {
        if (!it.value().trimmed().isEmpty() && it.value() != row.text(it.key())) {
            return true;
        }
    }
    return false;
}

} // namespace

ReadingPipeline::ShownRecord ReadingPipeline::saveShownBeforeTransfer() {
    const GuestRecord shown = RecordOfForm(p_.form);
    if (FormIsEmpty(shown)) {
        return {};
    }
    // Without a savedRecord lookup, or when the row is gone or differs, the form is saved.
    if (shown.id() > 0 && p_.records.savedRecord) {
        const std::optional<GuestRecord> row = p_.records.savedRecord(shown.id());
        if (row && !DiffersFromRow(shown, *row)) {
            return {shown.id(), false};
        }
    }
    return {saveShown(), true};
}
