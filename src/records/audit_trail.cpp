/*
 * Records who did what to which guest record in the KIMLIK_ISLEM table, and reads that trail back.
 * Each action is stored as its Turkish text, and the same texts filter the change counter, so
 * changing a text changes what stored rows match. The table statements, the row values and the
 * read query share one column order: ZAMAN, KULLANICI, BILGISAYAR, ISLEM, KIMLIKID. Entries read
 * back can be exported as semicolon-separated UTF-8 text.
 */
#include "records/audit_trail.h"

#include "core/date_rules.h"
#include "core/eexception.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSysInfo>

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <unistd.h>
#endif
#ifdef Q_OS_WIN
#include <windows.h>
#endif

QString AuditActionText(AuditAction action) {
    switch (action) {
    case AuditAction::Read:
        return QStringLiteral("Okuma");
    case AuditAction::Save:
        return QStringLiteral("Kaydetme");
    case AuditAction::View:
        return QStringLiteral("Görüntüleme");
    case AuditAction::Print:
        return QStringLiteral("Yazdırma");
    case AuditAction::Transfer:
        return QStringLiteral("Aktarma");
    case AuditAction::Delete:
        return QStringLiteral("Silme");
    case AuditAction::Restore:
        return QStringLiteral("Geri Alma");
    case AuditAction::ImagesRemoved:
        return QStringLiteral("Saklama Süresi: Resim");
    case AuditAction::Masked:
        return QStringLiteral("Saklama Süresi: Maske");
    }
    // Reached only for a value outside the listed enumerators, which gets an empty action text.
    return {};
}

// These are the same two actions that ChangeCounterValues leaves out of the change counter.
bool ChangesRecord(AuditAction action) {
    return action != AuditAction::View && action != AuditAction::Print;
}

AuditIdentity AuditIdentity::current() {
    AuditIdentity who;
#ifdef Q_OS_UNIX
    // The account the process runs as, not a variable anyone can set before starting it.
    if (const passwd* entry = ::getpwuid(::geteuid()); entry != nullptr && entry->pw_name != nullptr) {
        who.user = QString::fromLocal8Bit(entry->pw_name);
    }
#elif defined(Q_OS_WIN)
    wchar_t name[257]; // UNLEN + 1
    DWORD length = sizeof name / sizeof name[0];
    // On success, length counts the terminating null, so length - 1 is the name's length. A length
    // of 1 means an empty name, which falls through to the environment variables below.
    if (::GetUserNameW(name, &length) && length > 1) {
        who.user = QString::fromWCharArray(name, static_cast<int>(length - 1));
    }
#endif
    if (who.user.isEmpty()) {
        who.user = qEnvironmentVariable("USERNAME", qEnvironmentVariable("USER"));
    }
    who.computer = QSysInfo::machineHostName();
    return who;
}

QStringList AuditTableStatements(DialectKind kind) {
    QString key;
    QString text = QStringLiteral("VARCHAR");
    QString time = QStringLiteral("DATETIME");
    switch (kind) {
    case DialectKind::SQLite:
        key = QStringLiteral("ISLEMID INTEGER PRIMARY KEY AUTOINCREMENT");
        break;
    case DialectKind::PostgreSQL:
        key = QStringLiteral("ISLEMID SERIAL PRIMARY KEY");
        time = QStringLiteral("TIMESTAMP");
        break;
    case DialectKind::SqlServer:
        key = QStringLiteral("ISLEMID INT IDENTITY(1,1) PRIMARY KEY");
        text = QStringLiteral("NVARCHAR");
        break;
    }
    // VARCHAR lengths of 100 match the left(100) cuts in AuditValues. The longest action text has
    // 21 characters and fits ISLEM's 30.
    return {QStringLiteral("CREATE TABLE KIMLIK_ISLEM (%1, ZAMAN %2, KULLANICI %3(100), BILGISAYAR %3(100), "
                           "ISLEM %3(30), KIMLIKID INTEGER)")
                .arg(key, time, text),
            QStringLiteral("CREATE INDEX KIMLIK_ISLEM_ZAMAN ON KIMLIK_ISLEM (ZAMAN)")};
}

QVariantList AuditValues(const AuditIdentity& who, AuditAction action, qint64 recordId,
                         const QDateTime& time) {
    // The order must follow the table's columns after the generated key ISLEMID.
    return {time, who.user.left(100), who.computer.left(100), AuditActionText(action), recordId};
}

QString ChangeCounterQuery() {
    // Keys only grow, so this maximum rises with every logged action other than View and Print.
    // The two placeholders take ChangeCounterValues in that order.
    return QStringLiteral("SELECT MAX(ISLEMID) FROM KIMLIK_ISLEM WHERE ISLEM NOT IN (?, ?)");
}

QVariantList ChangeCounterValues() {
    return {AuditActionText(AuditAction::View), AuditActionText(AuditAction::Print)};
}

QList<AuditEntry> ReadAuditTrail(const QSqlDatabase& db, const QDate& from, const QDate& to, int limit) {
    QSqlQuery query(db);
    query.setForwardOnly(true);
    const QString sql =
        QStringLiteral("SELECT ZAMAN, KULLANICI, BILGISAYAR, ISLEM, KIMLIKID FROM KIMLIK_ISLEM "
                       "WHERE ZAMAN >= ? AND ZAMAN < ? ORDER BY ISLEMID DESC");
    bool ok = query.prepare(sql);
    if (ok) {
        query.addBindValue(QDateTime(from, QTime(0, 0)));
        // The upper bound is midnight after to, so the whole of the last day is included, and from
        // equal to to covers exactly one day.
        query.addBindValue(QDateTime(to.addDays(1), QTime(0, 0)));
        ok = query.exec();
    }
    if (!ok) {
        RaiseError(QStringLiteral("İşlem kayıtları okunamadı: ") + query.lastError().text());
    }
    QList<AuditEntry> entries;
    // Newest rows come first and reading stops at limit, so a limit of zero or less gives an empty
    // list.
    while (entries.size() < limit && query.next()) {
        entries << AuditEntry{DateTimeOfValue(query.value(0)), query.value(1).toString(),
                              query.value(2).toString(), query.value(3).toString(),
                              query.value(4).toLongLong()};
    }
    return entries;
}

namespace {

QString csvCell(QString text) {
    // A leading =, +, - or @ would run as a formula in a spreadsheet: a computer's name is outside text.
    if (!text.isEmpty() && QStringLiteral("=+-@").contains(text.front())) {
        text.prepend(u'\'');
    }
    // Quoting is needed only for the separator, quotes and line breaks. For example, a"b;c becomes
    // "a""b;c".
    if (text.contains(u';') || text.contains(u'"') || text.contains(u'\n') || text.contains(u'\r')) {
        text = u'"' + text.replace(u'"', QStringLiteral("\"\"")) + u'"';
    }
    return text;
}

} // namespace

QByteArray AuditTrailCsv(const QList<AuditEntry>& entries) {
    QString text = QStringLiteral("Zaman;Kullanıcı;Bilgisayar;İşlem;Kayıt No\r\n");
    for (const AuditEntry& entry : entries) {
        // Time and record number are left unquoted because their formats hold no separator, quote
        // or leading formula sign.
        text += QStringList{entry.time.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")), csvCell(entry.user),
                            csvCell(entry.computer), csvCell(entry.action), QString::number(entry.recordId)}
                    .join(u';') +
                QStringLiteral("\r\n");
    }
    // A UTF-8 byte order mark is prepended so spreadsheet programs read the Turkish letters as
    // UTF-8. Every row, the header included, ends in CRLF.
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}
