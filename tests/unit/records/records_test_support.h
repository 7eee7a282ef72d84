#pragma once

#include "config/settings.h"
#include "core/edit_names.h"
#include "core/eexception.h"
#include "core/guest_record.h"
#include "core/prompter.h"
#include "core/reading_form.h"
#include "records/record_store.h"
#include "session/service_outcomes.h"

#include <QDir>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>
#include <deque>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

// Saves the form's record as "Kaydet" does and shows the row's number in the form; raises the store's
// error when nothing was saved.
inline qint64 SaveFormRecord(RecordStore& store, ReadingForm& form, AuditAction action = AuditAction::Save) {
    const SaveOutcome outcome = store.save(RecordOfForm(form), action);
    if (!outcome.saved()) {
        RaiseError(outcome.error);
    }
    form.setText(QString(edits::kRecordId), QString::number(outcome.id));
    return outcome.id;
}

// Answers questions from a queue (No when it runs dry) and keeps everything it was told.
class ScriptedPrompter : public Prompter {
public:
    void ShowStatus(const QString& text) override { statuses << text; }
    bool Confirm(const QString& text) override {
        questions << text;
        if (answers.empty()) {
            return false;
        }
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void ShowMessage(const QString& text) override { messages << text; }
    void ShowError(const QString& text) override { errors << text; }

    std::deque<bool> answers;
    QStringList statuses;
    QStringList questions;
    QStringList messages;
    QStringList errors;
};

// A record store whose notices go to a prompter, as the session wires them.
class HeardStore : public RecordStore {
public:
    HeardStore(const Settings& settings, Prompter& prompter, const QString& programFolder)
        : RecordStore(settings, programFolder) {
        QObject::connect(this, &RecordStore::notice, this,
                         [&prompter](const RecordNotice& notice) { ShowRecordNotice(prompter, notice); });
    }
};

// A PostgreSQL server of its own for the test program, started on first use and stopped at exit.
class PostgresServer {
public:
    static PostgresServer& instance() {
        static PostgresServer server;
        return server;
    }
    // Empty when the server runs, else why it does not.
    const QString& failure() const { return failure_; }
    QString socketFolder() const { return dir_.path(); }
    QString adoConnectionString() const { return connectionStringFor(socketFolder()); }
    // The server of another test process, by its socket folder.
    static QString connectionStringFor(const QString& socketFolder) {
        return QStringLiteral(
                   "Provider=PostgreSQL;Host=%1;Port=5432;Database=vizor;User ID=vizor;Password=geheim")
            .arg(socketFolder);
    }
    QString odbcConnectionString() const {
        return QStringLiteral(
                   "Driver={PostgreSQL Unicode};Server=%1;Port=5432;Database=vizor;Uid=vizor;Pwd=geheim;")
            .arg(socketFolder());
    }
    // Drops the record table, so every test starts from an empty database.
    void reset() const {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("pg-reset"));
        db.setHostName(socketFolder());
        db.setPort(5432);
        db.setDatabaseName(QStringLiteral("vizor"));
        db.setUserName(QStringLiteral("vizor"));
        if (db.open()) {
            QSqlQuery(db).exec(QStringLiteral("DROP TABLE IF EXISTS KIMLIK"));
            QSqlQuery(db).exec(QStringLiteral("DROP TABLE IF EXISTS KIMLIK_ISLEM"));
            QSqlQuery(db).exec(QStringLiteral("DROP TABLE IF EXISTS KIMLIK_RESIM"));
            db.close();
        }
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("pg-reset"));
    }
    ~PostgresServer() {
        if (started_) {
            QProcess::execute(script(), {QStringLiteral("stop"), dir_.path()});
        }
    }

private:
    PostgresServer() {
        QProcess process;
        process.start(script(), {QStringLiteral("start"), dir_.path()});
        process.waitForFinished(120000);
        started_ = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
        if (!started_) {
            failure_ = QStringLiteral("PostgreSQL test server did not start: ") +
                       QString::fromLocal8Bit(process.readAllStandardError());
        }
    }
    static QString script() { return QStringLiteral(VIZOR_SOURCE_DIR "/scripts/pg-test-server"); }

    QTemporaryDir dir_;
    bool started_ = false;
    QString failure_;
};

// A program folder in a temporary directory with its settings store.
struct ProgramFolder {
    QTemporaryDir dir;
    QString path = dir.path() + QDir::separator();
    Settings settings{path};

    void setConnectionString(const QString& text) const {
        settings.WriteSetting(kMainSettings, QStringLiteral("Kimlik Veritabani"),
                              QStringLiteral("Connection String"), text);
    }
    QString read(const QString& section, const QString& key) const {
        return settings.ReadSetting(kMainSettings, section, key, QStringLiteral("<missing>"));
    }
};
