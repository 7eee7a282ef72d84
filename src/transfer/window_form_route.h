#pragma once

#include "transfer/transfer_routes.h"

#include <QString>

class WindowDelivery;
struct FieldMapRow;

// Replaces Ü, Ö, Ş, Ç, İ and Ğ by U, O, S, C, I and G; lower-case letters stay as they are.
QString FoldTurkishLetters(QString text);

// Another program's form (target form 1 or 2): every row of the send list gets the record's text of
// its column (name joining, birth date, Turkish letters, replacement sections) delivered into the
// control its path names. The status line says how many fields went in and names those whose
// control could not be reached.
class WindowFormRoute : public TransferRoute {
public:
    // target: the form's window, found by the chooser; targetName names it in the status line.
    WindowFormRoute(const TransferRouteParts& parts, WindowHandle target, QString targetName);
    TransferOutcome send(const GuestRecord& record) override;

private:
    // The texts of the send list's rows as the target gets them.
    struct TextRules {
        bool listByIndex;
        bool tabAfterIndex;
        bool enterAfterIndex;
        bool fold;
        bool plainBirthDate;
        bool namesShareControl;
    };
    TextRules readTextRules() const;
    // The text a row sends for the edit it names; empty: nothing to send.
    QString textFor(const QString& edit, const GuestRecord& record, const TextRules& rules) const;
    // Returns the report that ends the status line.
    QString sendFields(const GuestRecord& record);
    QString readSetting(const QString& section, const QString& key, const QString& defaultValue) const;

    const TransferRouteParts& parts_;
    WindowHandle target_;
    QString targetName_;
};
