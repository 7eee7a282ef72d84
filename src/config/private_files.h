#pragma once

#include <QString>
#include <QStringList>

// The program folder holds guests' identity scans and personal data; on a computer shared by several
// accounts only the desk's own user may read them.

// Makes every file and folder the process creates from now on readable by its user only (0600 files,
// 0700 folders). Called first thing at start, before the settings file is made.
void MakeNewFilesPrivate();

// Takes the group's and others' rights away from each path that exists and, for a folder, from
// everything below it; symbolic links are left alone, so a link cannot lead the change elsewhere.
// Without recursive only the paths themselves change; with it, a folder that was open has everything below
// it closed too. Returns how many files and folders were changed.
int TightenPrivateFiles(const QStringList& paths, bool recursive = true);

// The status line after a start that tightened files; empty when none changed.
QString PrivateFilesStatus(int changed);
