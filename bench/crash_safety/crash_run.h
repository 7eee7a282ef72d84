#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// Kills the program with SIGKILL at random moments while it reads pictures without a window (or writes
// its daily backup), and checks afterwards what it promised: every record whose JSON line it printed is
// in the database as printed, with its side images whole, and the database passes its integrity check.

struct CrashOptions {
    QString vizor;        // the program
    QString backupTool;   // writes the daily backup of a program folder once (crash_backup_once)
    QString home;         // program folder, kept across the runs as at a front desk
    QStringList pictures; // chosen from at random
    int readings = 1000;  // pictures handed to the runs in all
    int picturesPerRun = 3;
    int backupKills = 100;
    int fillerMegabytes = 48; // the database grows by this much before the backups
    unsigned seed = 17;
};

struct CrashFigures {
    int runs = 0;
    int kills = 0;          // runs ended by SIGKILL
    int readings = 0;       // pictures handed over
    int printed = 0;        // records whose JSON was printed
    int recordsChecked = 0; // printed records compared with the database
    int rowsChecked = 0;    // every row of the database, for whole side images
    int recordsLost = 0;    // printed records missing, different or with a broken image
    int integrityFailures = 0;
    int backupKills = 0;
    int backupsChecked = 0; // backups found after a kill and opened
    int backupsBroken = 0;  // a backup (or the database) damaged by a kill
    QStringList problems;   // what was wrong, one line each
};

using CrashLog = std::function<void(const QString& line)>;

// The readings under kills, then the check of every printed record and every row.
void RunReadingsUnderKills(const CrashOptions& options, CrashFigures& figures, const CrashLog& log);
// The daily backup of the same folder under kills; the database file is first grown so that a copy
// takes long enough to be caught half-way.
void RunBackupsUnderKills(const CrashOptions& options, CrashFigures& figures, const CrashLog& log);

// "ok" or the first line integrity_check gives; the error when the file cannot be opened.
QString IntegrityOf(const QString& databaseFile);
