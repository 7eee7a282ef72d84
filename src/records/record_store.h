#pragma once

#include "core/guest_record.h"
#include "records/audit_trail.h"
#include "records/connection_string.h"
#include "records/record_notice.h"
#include "records/sql_dialect.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QTimer>
#include <QVariantList>
#include <functional>
#include <optional>

class GuestRecord;
class Settings;

// What saving a record did: the row's number and the fields the row does not hold as the record shows
// them (one Turkish line each); or why nothing was written, in the words the operator reads.
struct SaveOutcome {
    enum class Failure {
        None,
        // The record database is not open; nothing was tried.
        NotOpen,
        // The statement or its commit failed; the desk may close and open the list again.
        WriteFailed,
    };
    qint64 id = -1;
    QStringList notSaved;
    Failure failure = Failure::None;
    QString error;
    // Side pictures the save put into the database, by column, with the path of this desk's copy: the
    // archived file moved to the working folder under the name the row now holds.
    QHash<QString, QString> storedPictures;

    bool saved() const { return failure == Failure::None; }
};

// Whether a connect succeeded, and the operator's sentence saying why not.
struct ConnectOutcome {
    QString error; // empty when connected
    bool connected() const { return error.isEmpty(); }
};

// The soft delete of one row, or taking it back, as asked before it is done.
struct DeleteOrRestore {
    qint64 id = -1;
    bool restore = false; // the row is deleted now and comes back
    QString question;     // "… Ait <id>ID Nolu Kimlik Kaydını  Silmek  İstiyor musunuz ? "
};

// The program's own record database: the connection, the table KIMLIK, saving a guest record into
// a row, the soft delete, the list query and the table upgrades. The current row is the one the
// record list has focused, or the row saved last. It asks nothing: what the operator must read goes
// out through `notice`, and the soft delete is asked by the caller before it is done.
class RecordStore : public QObject {
    Q_OBJECT
public:
    RecordStore(const Settings& settings, QString programFolder, QObject* parent = nullptr);
    ~RecordStore() override;

    // The connection string, read at every connect.
    QString connectionSetting() const;
    // Reads [Kimlik Veritabani] "Connection String" and connects; an embedded database and its
    // table are created when missing. Says why when it cannot connect.
    ConnectOutcome connectDatabase();
    void disconnectDatabase();
    bool isConnected() const;

    // The one-off table changes of the start, each guarded by its own settings key: AKTARILDI made an
    // integer, then the name and address columns widened to the sizes of today's table.
    void runOneOffColumnChanges();
    // Opens the list at start, upgrading the table when it lacks columns.
    void openRecords();
    // Adds the columns of KIMLIK that the table lacks, then opens the list; a column it cannot add is
    // told as a notice.
    void addMissingColumns(const QString& tableName);
    // Rebuilds the list query and makes the last row current.
    void reopenRecords();
    bool isOpen() const { return open_; }

    // The list toggles; each reopens the list.
    void setShowDeleted(bool on);
    void setOnlyNotTransferred(bool on);
    bool showDeleted() const { return showDeleted_; }
    bool onlyNotTransferred() const { return onlyNotTransferred_; }
    // "WHERE 1=1" with the toggles' conditions.
    QString listWhere() const;
    QString listQuery() const;

    // Writes a record: a new row, or the current row when the record is the one shown from it. The
    // audit row names the action (a reading's own save, or the operator's). Asks nothing; a write the
    // database refused is the outcome's failure, with no row changed.
    SaveOutcome save(const GuestRecord& record, AuditAction action = AuditAction::Save);
    // The question before toggling SILINDI of the current row; none when there is no current row.
    std::optional<DeleteOrRestore> deleteOrRestoreRequest() const;
    // Toggles SILINDI of the row as the request said, once the operator said yes. Throws EException.
    void deleteOrRestore(const DeleteOrRestore& request);
    // Counts one completed transfer of a row.
    void countTransfer(qint64 id);
    // An audit row for an action that changes nothing (showing, printing). Throws EException.
    void logAction(AuditAction action, qint64 id);
    // Runs steps in one transaction: all of them are written, or none. Throws EException.
    void inTransaction(const std::function<void()>& steps);
    // The audit row of a change, inside the change's transaction; on PostgreSQL it also tells the
    // other desks at commit.
    void writeAudit(AuditAction action, qint64 id);
    const AuditIdentity& identity() const { return identity_; }

    // A desk on a server database: the list reads again when another desk saved, changed or deleted a
    // record (PostgreSQL's LISTEN/NOTIFY; elsewhere the change counter is polled).
    void watchOtherDesks();

    qint64 currentId() const { return currentId_; }
    void setCurrentId(qint64 id);
    // Empty when there is no current row.
    QSqlRecord currentRecord() const;
    QSqlRecord recordById(qint64 id) const;
    // The stored row as a guest record (dates as the form shows them, pictures where they are today);
    // an empty record with id -1 when there is no such row.
    GuestRecord guestRecord(qint64 id) const;

    const SqlDialect& dialect() const { return dialect_; }
    QSqlDatabase database() const;
    QString connectionString() const; // as read at the last connect
    const ConnectionSpec& connectionSpec() const { return connectionSpec_; }

    // Executes a statement with bound values; throws EException with a message fit to show.
    QSqlQuery exec(const QString& sql, const QVariantList& values = {}) const;

Q_SIGNALS:
    // The list query changed or rows were written: the list must read again.
    void reopened();
    void rowSaved(qint64 id);
    void currentChanged(qint64 id);
    // Another desk changed records; emitted once for a burst of changes.
    void changedElsewhere();
    // A connect that failed on the way (an open, a save), a table it could not upgrade, fields a save
    // could not hold: for the operator, at the moment it happened.
    void notice(const RecordNotice& notice);

private:
    // Why the connection string cannot be used as it is; empty when it can.
    QString connectionProblem();
    // Opens the driver's connection as the parsed string says.
    ConnectOutcome openConnection();
    void chooseDialect(QSqlDatabase& db);
    bool tryOpen();
    // Connected, or connects; a connection that failed moments ago is not tried again within its own
    // time-out (the start's steps one after another would wait and say the same twice).
    bool ensureConnected();
    int timeoutSeconds(const QString& key, int fallback) const;
    void createTableIfMissing();
    void refreshSqliteStatistics();
    // Upper-case column names; sizes gets the text columns' widths where the database reports them.
    QStringList tableColumns(const QString& table, bool* ok, QHash<QString, int>* sizes = nullptr) const;
    void widenTextColumns();
    // The width a text is cut to: the table's own where the database reports it.
    int textSize(const KimlikColumn& column) const;
    // Executes a statement and steps it to its end, so an error raised only there (a commit that
    // fails on a full disk) is an error here too; the first row's first value is returned.
    QVariant execCompleted(const QString& sql, const QVariantList& values) const;
    // inTransaction for a save: once more on a new connection when the server's connection was lost.
    void writeSaving(const std::function<void()>& steps);
    void createAuditTableIfMissing(const QStringList& tables);
    void subscribeToOtherDesks();
    void pollChangeCounter();
    bool serverAnswers() const;
    void reconnectIfDropped();
    // One Turkish sentence naming the file or server that could not be opened, then the driver's text.
    QString openFailure(const QString& driverText) const;
    QString errorText(const QString& driverText) const;
    // The columns of one row's write with their values, in the order first set.
    struct RowValues {
        QStringList columns;
        QVariantList values;
        void set(const QString& column, const QVariant& value);
    };
    // Opens the list when it is not; false when the database stays closed.
    bool openForSaving();
    // Whether the save makes a new row (true) or edits the current one.
    bool savesNewRow(const GuestRecord& record) const;
    // The defaults of a new row.
    RowValues newRowDefaults() const;
    // The record's texts as the columns' values; returns what the row will not hold as shown.
    QStringList columnValues(const GuestRecord& record, const QSqlRecord& stored, RowValues& row) const;
    // One column's text as its value; a note for the operator when it is not written as shown.
    QString columnValue(const KimlikColumn& column, const QString& text, const QString& old,
                        RowValues& row) const;
    // A side picture a save puts into the database: its column, its new name, the file it comes from.
    struct NewPicture {
        QString column;
        QString name;
        QString localPath;
    };
    // On a server: the record with each new side picture named as the database will hold it.
    GuestRecord withPictureNames(const GuestRecord& record, const QSqlRecord& stored,
                                 QList<NewPicture>& pictures) const;
    // A stored picture text as a path on this desk; a picture the database holds is fetched first.
    QString pictureOnThisDesk(const QString& stored) const;
    void createPictureTableIfMissing(const QStringList& tables);
    // The INSERT or UPDATE with its audit row and new pictures in one transaction; the row's number.
    qint64 writeRow(const RowValues& row, bool inserting, AuditAction action,
                    const QList<NewPicture>& pictures = {});
    // After the commit: each stored picture's archived file becomes this desk's copy of it, so no
    // picture outlives its rows in a desk's archive; returns the copies' paths by column.
    QHash<QString, QString> keepAsFetched(const QList<NewPicture>& pictures) const;
    // Where a failed write went: the file (with its likely causes) or the server.
    QString writeFailurePlace() const;
    qint64 lastRowId() const;

    const Settings& settings_;
    QString programFolder_;
    QString connectionName_;
    QString connectionString_;
    ConnectionSpec connectionSpec_;
    SqlDialect dialect_;
    QStringList columns_; // of the table as it is, upper case
    QHash<QString, int> columnSizes_;
    bool open_ = false;
    // The side pictures are kept in the database (a server database with its picture table).
    bool picturesInDatabase_ = false;
    bool showDeleted_ = false;
    bool onlyNotTransferred_ = false;
    qint64 currentId_ = -1;
    QElapsedTimer sinceFailedConnect_;
    QString failedConnectionString_;
    AuditIdentity identity_;
    bool watching_ = false;
    QTimer pollTimer_;
    QTimer changeSeen_;
    QVariant lastChangeCounter_;
};
