#pragma once

#include <QString>
#include <QStringList>

// vizor --read FILE [--read FILE2 ...] --json: reads each picture in turn without a window, answers
// the document-type question as cancelled, saves the records and prints the last saved record as a
// JSON object of its columns. Returns the process exit code.
int RunHeadlessReading(const QString& programFolder, const QStringList& files);
