/*
 * Turns the separators into dots, parses the date and compares it with today; an expiry date of
 * today itself is not yet expired.
 */
#include "core/document_expiry.h"

#include "core/date_rules.h"

bool DocumentExpired(const QString& expiryText, const QDate& today) {
    QString text = expiryText.trimmed();
    text.replace(u'/', u'.').replace(u'-', u'.');
    const QDate expiry = ParseShortDate(text).date();
    return expiry.isValid() && expiry < today;
}
