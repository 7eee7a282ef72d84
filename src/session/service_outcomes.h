#pragma once

#include <QDate>

class DatabaseBackup;
class Prompter;
class RecordCommands;
struct RecordNotice;
struct TransferOutcome;

// The services below the session return what happened; these turn it into what the operator sees and
// asks, with the texts the services give.

// A record service's notice: the status line, a notice box or an error box.
void ShowRecordNotice(Prompter& prompter, const RecordNotice& notice);
// Every notice of the record commands and their store, from now on, at the moment it is raised.
void ShowRecordNotices(RecordCommands& records, Prompter& prompter);

// The day's backup at start: asks the plan's question, says it copies, copies and says how it ended.
// Never throws: a failed backup must not keep the desk from working.
void RunBackupAtStart(const DatabaseBackup& backup, Prompter& prompter,
                      const QDate& today = QDate::currentDate());

// "Kaydı Sil / Geri Al": asks about the current record, then deletes or restores it.
void DeleteOrRestoreCurrent(RecordCommands& records, Prompter& prompter);

// The status line and the error box of a transfer.
void ShowTransferOutcome(Prompter& prompter, const TransferOutcome& outcome);
