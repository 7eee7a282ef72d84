#pragma once

#include <QString>

// The document type both card readers write; the identity-number check runs only under it.
inline const QString kCardDocumentType = QStringLiteral("NÜFUS CUZDANI");
// The document type of a page stored without reading ("Sadece Kaydet").
inline const QString kSaveOnlyDocumentType = QStringLiteral("Sadece Kaydet !");
