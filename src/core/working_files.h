#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// The working pictures of one reading (the page recognition reads, a cut-out area): removed when the
// reading ends, whether it ends with a record, an error or the operator's "Vazgeç". The window's views
// keep their own copies in memory.
class WorkingFiles {
public:
    explicit WorkingFiles(QStringList paths) : paths_(std::move(paths)) {}
    ~WorkingFiles();
    WorkingFiles(const WorkingFiles&) = delete;
    WorkingFiles& operator=(const WorkingFiles&) = delete;

private:
    QStringList paths_;
};

// Removes the files directly in folder last written before `before` (left by a run that ended without
// removing them); files written since are in use by this run. Returns how many could not be removed.
int RemoveWorkingFilesLeftBefore(const QString& folder, const QDateTime& before);
