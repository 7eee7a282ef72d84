#pragma once

#include <QString>

// The document type both card readers write; the identity-number check runs only under it.
inline const QString kCardDocumentType = QStringLiteral("NÜFUS CUZDANI");
