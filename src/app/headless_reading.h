#pragma once

#include <QString>
#include <QStringList>

// vizor --read FILE [--read FILE2 ...] --json: reads each picture in turn without a window, answers
// the document-type question as cancelled, saves the records and prints every saved record as a JSON
// object of its columns, one per line. Returns the process exit code: 0 when every file ended in a
// saved record, 1 when one did not, 2 when the program could not start. With cardPdf (--pdf FILE) the
// registration card of the last saved record is written there as PDF; a card that cannot be written
// ends with 1.
int RunHeadlessReading(const QString& programFolder, const QStringList& files, const QString& cardPdf = {});
