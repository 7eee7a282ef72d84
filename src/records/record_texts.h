#pragma once

#include <QHash>
#include <QSqlRecord>
#include <QString>

// The texts of a KIMLIK row by column name (upper case), as the desk shows them: dates as
// dd.MM.yyyy with the time when there is one, TARIH and SAAT in the list's formats. Every column of
// KIMLIK is present, empty when the row lacks it or holds NULL; an empty record gives all empty texts.
QHash<QString, QString> RecordTexts(const QSqlRecord& record);
