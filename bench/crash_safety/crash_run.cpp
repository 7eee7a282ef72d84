/*
 * Drives the program and the backup tool as child processes, kills them with SIGKILL at random
 * moments, and then checks the database file and its backups. runOnce starts one child, kills it
 * if it outlives its kill time, and keeps only the whole JSON lines it printed.
 * RunReadingsUnderKills gathers those printed records over all runs, then compares each with its
 * stored row through Look, printedText and brokenImage, and finally checks the side images of
 * every row. RunBackupsUnderKills first grows the database, then runs the backup tool on dates a
 * week apart and checks the database and every backup folder after each run. Each Look is a
 * connection that is closed before the next child starts.
 */
#include "crash_run.h"

#include "core/date_rules.h"
#include "core/kimlik_columns.h"
#include "core/picture_paths.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>
#include <QVariant>
#include <random>

namespace {

// The database always lives at this fixed path under the program folder.
QString databaseFile(const QString& home) {
    return QDir(home).filePath(QStringLiteral("db/ZARODODADIVA.sqlite"));
}

// One connection for one look at the file, closed before the next run starts.
class Look {
public:
    // A UUID in the connection name keeps each Look separate, even when a temporary Look is made
    // while another one is open. The result of open() is not checked here; IntegrityOf checks
    // isOpen.
    explicit Look(const QString& file)
        : name_(QStringLiteral("crash-") + QUuid::createUuid().toString(QUuid::WithoutBraces)) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        db.setDatabaseName(file);
        db.open();
    }
    // Removing the named connection on destruction ends the look before the next child runs.
    ~Look() { QSqlDatabase::removeDatabase(name_); }
    // false: hands back the existing connection without opening it again.
    QSqlDatabase db() const { return QSqlDatabase::database(name_, false); }
    // First column of the first row of each row, as text.
    QStringList column(const QString& sql) const {
        QStringList values;
        QSqlQuery query(db());
        if (!query.exec(sql)) {
            // A failed query yields a one-item list that names the SQL. Callers that compare lists
            // then see a mismatch instead of an empty list.
            return {QStringLiteral("(sorgu: ") + sql + QLatin1Char(')')};
        }
        while (query.next()) {
            values << query.value(0).toString();
        }
        return values;
    }

private:
    QString name_;
};

// The text the program prints for a stored value (see the headless reading's JSON).
QString printedText(const QString& column, const QVariant& value) {
    // Date-time columns whose date is 1899-12-30 are printed as a time of day only; other
    // date-time values use DateTextOfValue. In other columns, null becomes an empty string.
    const KimlikColumn* kind = FindKimlikColumn(column);
    if (kind && kind->type == ColumnType::DateTime) {
        const QDateTime moment = DateTimeOfValue(value);
        return moment.isValid() && moment.date() == QDate(1899, 12, 30)
                   ? moment.time().toString(QStringLiteral("HH:mm:ss"))
                   : DateTextOfValue(value);
    }
    return value.isNull() ? QString() : value.toString();
}

bool isPictureColumn(const QString& column) {
    return column == QLatin1String("ONYUZ") || column == QLatin1String("ARKAYUZ");
}

// A side image named in a row must be there and decode to its end.
QString brokenImage(const QString& path) {
    // An empty path names no image and is not counted as broken.
    if (path.isEmpty()) {
        return {};
    }
    QImageReader reader(path);
    const QImage image = reader.read();
    // A missing or undecodable file gives a null image, reported with the reader's error.
    if (image.isNull()) {
        return path + QStringLiteral(": ") + reader.errorString();
    }
    return {};
}

struct Run {
    bool killed = false;
    // Stays −1 when the child did not exit normally, as after a kill.
    int exitCode = -1;
    qint64 ms = 0;
    QList<QJsonObject> printed;
};

// A negative killAfterMs means no planned kill, but the child is still killed after 600000 ms.
Run runOnce(const QString& program, const QStringList& arguments, int killAfterMs) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Without DISPLAY the child has no screen to open a window on.
    env.remove(QStringLiteral("DISPLAY"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer timer;
    timer.start();
    child.start(program, arguments);
    child.waitForStarted();
    Run run;
    if (!child.waitForFinished(killAfterMs < 0 ? 600000 : killAfterMs)) {
        child.kill(); // SIGKILL
        run.killed = true;
        // Waiting again after the kill lets the child's output be read.
        child.waitForFinished(-1);
    }
    run.ms = timer.elapsed();
    run.exitCode = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
    // Only whole lines count as printed: a line cut by the kill was never promised.
    const QByteArray out = child.readAllStandardOutput();
    const QList<QByteArray> lines = out.split('\n');
    // The last piece after the split is skipped: it is empty after a final newline, or it is the
    // line the kill cut off. Lines that do not parse as a JSON object are ignored.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        const QJsonDocument doc = QJsonDocument::fromJson(lines[i]);
        if (doc.isObject()) {
            run.printed << doc.object();
        }
    }
    return run;
}

} // namespace

QString IntegrityOf(const QString& file) {
    if (!QFileInfo::exists(file)) {
        return QStringLiteral("yok: ") + file;
    }
    const Look look(file);
    if (!look.db().isOpen()) {
        return QStringLiteral("açılamadı: ") + file;
    }
    // Gives the first row's text, or an empty string when there are no rows, or the one-item error
    // text from column.
    return look.column(QStringLiteral("PRAGMA integrity_check")).value(0);
}

void RunReadingsUnderKills(const CrashOptions& o, CrashFigures& f, const CrashLog& log) {
    // o.pictures must not be empty for this range to be valid.
    std::mt19937 random(o.seed);
    std::uniform_int_distribution<qsizetype> pick(0, o.pictures.size() - 1);
    QList<QJsonObject> promised;
    qint64 fullRunMs = -1; // a run left to finish, to know how long one takes
    while (f.readings < o.readings) {
        QStringList arguments{QStringLiteral("--home"), o.home};
        // The last run may get fewer pictures, so the total handed over equals o.readings.
        const int count = std::min(o.picturesPerRun, o.readings - f.readings);
        for (int i = 0; i < count; ++i) {
            arguments << QStringLiteral("--read") << o.pictures[pick(random)];
        }
        arguments << QStringLiteral("--json");
        int killAfter = -1;
        // Every third run is left to finish: it says how long a run takes and prints records that the
        // kills of the later runs must not harm. The others die anywhere up to half a run past its end.
        if (fullRunMs > 0 && f.runs % 3 != 0) {
            // The kill time is drawn from 0 to 1.5 × fullRunMs: with fullRunMs 2000, the kill
            // comes anywhere from 0 to 3000 ms.
            killAfter = std::uniform_int_distribution<int>(0, static_cast<int>(fullRunMs * 3 / 2))(random);
        }
        const Run run = runOnce(o.vizor, arguments, killAfter);
        ++f.runs;
        f.readings += count;
        if (run.killed) {
            ++f.kills;
        } else if (count == o.picturesPerRun && killAfter < 0) {
            fullRunMs = fullRunMs < 0 ? run.ms : (3 * fullRunMs + run.ms) / 4;
        }
        promised += run.printed;
        f.printed += static_cast<int>(run.printed.size());
        const QString integrity = IntegrityOf(databaseFile(o.home));
        // A missing database file after a kill is allowed; any other result that is not "ok"
        // counts as a failure.
        if (integrity != QLatin1String("ok") && !(run.killed && integrity.startsWith(QLatin1String("yok")))) {
            ++f.integrityFailures;
            f.problems << QStringLiteral("integrity_check after run %1: %2").arg(f.runs).arg(integrity);
        }
        if (f.runs % 25 == 0) {
            log(QStringLiteral("%1 runs, %2 kills, %3 readings, %4 printed records")
                    .arg(f.runs)
                    .arg(f.kills)
                    .arg(f.readings)
                    .arg(f.printed));
        }
    }

    const Look look(databaseFile(o.home));
    for (const QJsonObject& json : promised) {
        ++f.recordsChecked;
        const QString id = json.value(QStringLiteral("KIMLIKID")).toString();
        QSqlQuery query(look.db());
        query.prepare(QStringLiteral("SELECT * FROM KIMLIK WHERE KIMLIKID=?"));
        // The printed id is bound as an integer. A missing row counts the record as lost.
        query.addBindValue(id.toLongLong());
        if (!query.exec() || !query.next()) {
            ++f.recordsLost;
            f.problems << QStringLiteral("record %1 printed but not in the database").arg(id);
            continue;
        }
        const QSqlRecord row = query.record();
        QStringList wrong;
        for (auto it = json.begin(); it != json.end(); ++it) {
            // The expiry mark is printed beside the columns; it is worked out, not stored.
            if (it.key() == QLatin1String("suresi_dolmus")) {
                continue;
            }
            // A printed key that has no column compares as "(no column)" and so shows up as a
            // mismatch.
            const int at = row.indexOf(it.key());
            QString stored = at < 0 ? QStringLiteral("(no column)") : printedText(it.key(), row.value(at));
            if (isPictureColumn(it.key())) {
                // Pictures inside the program folder are stored relative to it and printed in full.
                stored = PicturePathOnDisk(o.home, stored);
            }
            if (stored != it.value().toString()) {
                wrong << QStringLiteral("%1 printed \"%2\", stored \"%3\"")
                             .arg(it.key(), it.value().toString(), stored);
            }
        }
        for (const QString& side : {QStringLiteral("ONYUZ"), QStringLiteral("ARKAYUZ")}) {
            const QString broken = brokenImage(json.value(side).toString());
            if (!broken.isEmpty()) {
                wrong << broken;
            }
        }
        // A record with any number of mismatches adds one to recordsLost.
        if (!wrong.isEmpty()) {
            ++f.recordsLost;
            f.problems << QStringLiteral("record %1: %2").arg(id, wrong.join(QStringLiteral("; ")));
        }
    }
    // Rows saved by a run killed before it printed them were never promised, but they must not point
    // at images that are missing or cut short either.
    QSqlQuery rows(look.db());
    // Columns 1 and 2 are ONYUZ and ARKAYUZ, which the side loop reads by index. Broken images
    // found here go to problems but not to recordsLost.
    rows.exec(QStringLiteral("SELECT KIMLIKID, ONYUZ, ARKAYUZ FROM KIMLIK"));
    while (rows.next()) {
        ++f.rowsChecked;
        for (int side = 1; side <= 2; ++side) {
            const QString broken = brokenImage(PicturePathOnDisk(o.home, rows.value(side).toString()));
            if (!broken.isEmpty()) {
                f.problems
                    << QStringLiteral("row %1 (not printed): %2").arg(rows.value(0).toString(), broken);
            }
        }
    }
}

void RunBackupsUnderKills(const CrashOptions& o, CrashFigures& f, const CrashLog& log) {
    const QString database = databaseFile(o.home);
    // Grown with a table of its own, so that one copy takes long enough to be cut half-way.
    {
        // The block closes this connection before the backup tool runs.
        const Look look(database);
        QSqlQuery grow(look.db());
        grow.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS CRASH_FILLER (b BLOB)"));
        // A recursive CTE inserts fillerMegabytes rows of 1 MiB random blobs: the default of 48
        // adds about 48 MiB.
        grow.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<%1) "
                                 "INSERT INTO CRASH_FILLER SELECT randomblob(1048576) FROM n")
                      .arg(o.fillerMegabytes));
        // A TRUNCATE checkpoint moves the write-ahead log into the main file, so the copy the tool
        // makes is large.
        grow.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    }
    // The row count before the runs, as text, is the reference for the database and for every
    // copy.
    const QStringList rowsBefore = Look(database).column(QStringLiteral("SELECT COUNT(*) FROM KIMLIK"));
    // seed + 1 gives this phase a different random sequence from the readings.
    std::mt19937 random(o.seed + 1);
    qint64 fullMs = -1;
    QString lastGood; // the backup file that was last complete
    // The loop ends only after o.backupKills kills; runs that finish do not count toward it.
    for (int day = 0; f.backupKills < o.backupKills; ++day) {
        // Every run a week later: the same weekday folder, always due.
        const QStringList arguments{o.home, QString::number(7 * day)};
        int killAfter = -1;
        // Every third day is left to finish, to measure how long a copy takes; the other days die
        // between 0 and 1.5 times that.
        if (fullMs > 0 && day % 3 != 0) {
            killAfter = std::uniform_int_distribution<int>(0, static_cast<int>(fullMs * 3 / 2))(random);
        }
        const Run run = runOnce(o.backupTool, arguments, killAfter);
        if (run.killed) {
            ++f.backupKills;
        } else if (killAfter < 0) {
            fullMs = fullMs < 0 ? run.ms : (3 * fullMs + run.ms) / 4;
        }
        const QString integrity = IntegrityOf(database);
        // The database itself must stay intact and keep its row count after each run, whether
        // killed or not.
        if (integrity != QLatin1String("ok") ||
            Look(database).column(QStringLiteral("SELECT COUNT(*) FROM KIMLIK")) != rowsBefore) {
            ++f.backupsBroken;
            f.problems
                << QStringLiteral("database after backup kill %1: %2").arg(f.backupKills).arg(integrity);
        }
        const QDir root(QDir(o.home).filePath(QStringLiteral("Yedek")));
        // Every folder under Yedek is checked after every run, not only the one written last.
        for (const QString& folder : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            const QString copy = root.filePath(folder + QStringLiteral("/ZARODODADIVA.sqlite"));
            if (!QFileInfo::exists(copy)) {
                // A missing copy counts as broken only once some copy has been found complete;
                // before that, a missing copy is expected.
                if (!lastGood.isEmpty()) {
                    ++f.backupsBroken;
                    f.problems
                        << QStringLiteral("backup gone after kill %1: %2").arg(f.backupKills).arg(copy);
                }
                continue;
            }
            ++f.backupsChecked;
            const QString copyIntegrity = IntegrityOf(copy);
            const QStringList rows = Look(copy).column(QStringLiteral("SELECT COUNT(*) FROM KIMLIK"));
            if (copyIntegrity != QLatin1String("ok") || rows != rowsBefore) {
                ++f.backupsBroken;
                f.problems << QStringLiteral("backup after kill %1: %2, %3 rows")
                                  .arg(f.backupKills)
                                  .arg(copyIntegrity, rows.join(u','));
            } else {
                // lastGood only records that a complete copy has been seen, whichever folder it is
                // in.
                lastGood = copy;
            }
        }
        if (run.killed && f.backupKills % 25 == 0) {
            log(QStringLiteral("%1 backup kills, %2 backups checked")
                    .arg(f.backupKills)
                    .arg(f.backupsChecked));
        }
    }
    const Look look(database);
    // The filler table is dropped at the end so the database keeps only the rows it had before.
    QSqlQuery(look.db()).exec(QStringLiteral("DROP TABLE CRASH_FILLER"));
}
