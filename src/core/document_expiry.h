#pragma once

#include <QDate>
#include <QString>

// The note a guest's document carries while its expiry date lies in the past.
inline const QString kExpiredDocumentNote = QStringLiteral("Belgenin süresi dolmuş");

// Whether the expiry date as shown (dd.MM.yyyy, any of the separators ". / -") lies before today; an
// empty or unreadable date is no expiry.
bool DocumentExpired(const QString& expiryText, const QDate& today);
