/*
 * Tests the record logic that needs no database: the KIMLIK column table, which form edit shows
 * which column, the trip from form to record and back, how picture paths are stored and found
 * again, and connection strings (parsing, masking, redacting). It also covers the SQL texts each
 * dialect writes, the Turkish upper-casing behind text searches and the index range SQLite adds to
 * them. Every test is a table of cases or a short traced sequence checked with gtest; nothing here
 * opens a connection.
 */
#include "core/edit_names.h"
#include "core/guest_record.h"
#include "core/kimlik_columns.h"
#include "core/picture_paths.h"
#include "core/reading_form.h"
#include "records/connection_string.h"
#include "records/record_store.h"
#include "records/sql_dialect.h"
#include "records_test_support.h"

#include <gtest/gtest.h>

namespace {

// The list shows one column fewer than the table has, and each listed name must resolve to a table
// column.
TEST(KimlikTable, HasTheFiftyTwoColumnsAndListsAllButOne) {
    ASSERT_EQ(KimlikColumns().size(), 52u);
    ASSERT_EQ(RecordListColumns().size(), 51u);
    for (const ListColumn& column : RecordListColumns()) {
        EXPECT_NE(FindKimlikColumn(column.name), nullptr) << column.name.toStdString();
    }
    // The lowercase name must still find its column, with a size of 50.
    EXPECT_EQ(FindKimlikColumn(QStringLiteral("pass_nationalid"))->size, 50);
    EXPECT_EQ(FindKimlikColumn(QStringLiteral("SOYADI"))->caption(), QStringLiteral("Soyadı"));
    EXPECT_EQ(FindKimlikColumn(QStringLiteral("CEP"))->caption(), QStringLiteral("CEP"));
}

// The column an edit shows is the name after "EDIT_" (any case), or after the first "_" that gives a
// column; EDIT_TELEFON is TEL. The edits' object names and the columns are both contracts, so the one
// table of core must give exactly what their names say.
namespace {
// An independent version of the edit-to-column rule, used to check the one in core. It tries at
// most two prefixes: "EDIT_NKO_IL" gives "NKO_IL" on the first try, while "EDIT_PASS_LINE1" fails
// with "PASS_LINE1" and then with "LINE1" and gives empty.
QString ColumnByEditName(const QString& edit, const QStringList& columns) {
    // The one name the rule cannot derive, so it is special-cased before any splitting.
    if (edit == QLatin1String("EDIT_TELEFON")) {
        return QStringLiteral("TEL");
    }
    const int first = edit.indexOf(u'_');
    if (first < 0) {
        return {};
    }
    // Upper-casing lets mixed-case object names such as "Edit_ODANO" match.
    QString name = edit.mid(first + 1).toUpper();
    if (columns.contains(name)) {
        return name;
    }
    const int second = name.indexOf(u'_');
    // With no second underscore the name becomes empty, and an empty name is never in the list.
    name = second < 0 ? QString() : name.mid(second + 1);
    return columns.contains(name) ? name : QString();
}
} // namespace

// Empty expectations mark edits that show no column: an unknown suffix, a suffix that fails both
// tries, or a name without an underscore.
TEST(ColumnOfEditName, GivesTheColumnTheEditsNameSays) {
    const std::pair<const char*, const char*> cases[] = {
        {"EDIT_TCNO", "TCNO"},
        {"Edit_ODANO", "ODANO"},
        {"EDIT_TELEFON", "TEL"},
        {"EDIT_NKO_IL", "NKO_IL"},
        {"EDIT_KIMLIKID", "KIMLIKID"},
        {"EDIT_C_VERILISTARIHI", "C_VERILISTARIHI"},
        {"EDIT_PASS_LINE1", ""},
        {"EDIT_NULL", ""},
        {"ERef", ""},
        {"EDIT_PASS_IDNO", "PASS_IDNO"},
    };
    for (const auto& [edit, column] : cases) {
        EXPECT_EQ(ColumnOfEditName(QString::fromLatin1(edit)), QString::fromLatin1(column)) << edit;
    }
}

// Each mapped edit is filled with its own column name in lowercase, so the record built from the
// form can be traced back edit by edit.
TEST(GuestRecord, EveryEditShowsTheColumnItsNameGivesAndComesBackFromTheForm) {
    QStringList columns;
    for (const KimlikColumn& column : KimlikColumns()) {
        columns << column.name;
    }
    ReadingForm form;
    for (const QString& edit : form.names()) {
        EXPECT_EQ(ColumnOfEditName(edit), ColumnByEditName(edit, columns)) << qPrintable(edit);
        const QString column = ColumnOfEditName(edit);
        if (!column.isEmpty()) {
            EXPECT_EQ(EditOfColumn(column), edit);
            // KIMLIKID gets a number instead, because the record reads its id from that edit.
            form.setText(edit, column == kKimlikId ? QStringLiteral("42") : column.toLower());
        }
    }
    // The reference edit is not a column, so it must not leak into the record.
    form.setText(QString(edits::kReference), QStringLiteral("REF"));
    const GuestRecord record = RecordOfForm(form);
    EXPECT_EQ(record.id(), 42);
    EXPECT_EQ(record.text(columns::kIdNumber), QStringLiteral("tcno"));
    EXPECT_EQ(record.text(columns::kPhone), QStringLiteral("tel"));
    // The id travels in id(), not among the record's texts.
    EXPECT_FALSE(record.texts().contains(kKimlikId));

    // Showing a partial record clears the edits of columns it lacks, such as the surname. It
    // leaves non-column edits like the reference alone and ignores the unknown column.
    ReadingForm shown;
    shown.setText(QString(edits::kReference), QStringLiteral("REF"));
    shown.setText(QString(edits::kSurname), QStringLiteral("ESKİ"));
    GuestRecord partial;
    partial.setText(columns::kGivenNames, QStringLiteral("AYŞE"));
    partial.setText(QStringLiteral("NO_SUCH_COLUMN"), QStringLiteral("x"));
    ShowRecordInForm(partial, shown);
    EXPECT_EQ(shown.text(QString(edits::kGivenNames)), QStringLiteral("AYŞE"));
    EXPECT_EQ(shown.text(QString(edits::kSurname)), QString());
    EXPECT_EQ(shown.text(QString(edits::kReference)), QStringLiteral("REF"));
    EXPECT_EQ(shown.text(QString(edits::kRecordId)), QString());
    // Only the given-names text is kept, so setText on a name outside the table stores nothing.
    EXPECT_EQ(partial.texts().size(), 1);
}

// Paths inside the program folder are stored relative to it, after ".." is resolved.
// "/srv/otel/VizorEski" merely shares the prefix and stays absolute, as do foreign and already
// relative paths.
TEST(PicturePaths, InsideTheProgramFolderRelativeElsewhereAsTheyAre) {
    const QString folder = QStringLiteral("/srv/otel/Vizor/");
    struct Case {
        QString path;
        QString stored;
    };
    const Case cases[] = {
        {QStringLiteral("/srv/otel/Vizor/Archive/2026/12/17/kimlik1.jpg"),
         QStringLiteral("Archive/2026/12/17/kimlik1.jpg")},
        {QStringLiteral("/srv/otel/Vizor/temp/../Archive/ş.jpg"), QStringLiteral("Archive/ş.jpg")},
        {QStringLiteral("/srv/otel/VizorEski/Archive/a.jpg"),
         QStringLiteral("/srv/otel/VizorEski/Archive/a.jpg")},
        {QStringLiteral("/mnt/arsiv/a.jpg"), QStringLiteral("/mnt/arsiv/a.jpg")},
        {QStringLiteral("Archive/a.jpg"), QStringLiteral("Archive/a.jpg")},
        {QString(), QString()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StoredPicturePath(folder, c.path), c.stored) << c.path.toStdString();
    }
    // A folder given without its trailing separator gives the same stored path.
    EXPECT_EQ(StoredPicturePath(QStringLiteral("/srv/otel/Vizor"), cases[0].path), cases[0].stored);

    // A relative stored path is joined to the folder where the program now runs. Absolute paths,
    // including a Windows drive or a UNC share, come back unchanged.
    const QString moved = QStringLiteral("/home/resepsiyon/Vizor/");
    const Case onDisk[] = {
        {QStringLiteral("Archive/a.jpg"), QStringLiteral("/home/resepsiyon/Vizor/Archive/a.jpg")},
        {QStringLiteral("/srv/otel/Vizor/Archive/a.jpg"), QStringLiteral("/srv/otel/Vizor/Archive/a.jpg")},
        {QStringLiteral(R"(C:\Vizor\Archive\a.jpg)"), QStringLiteral(R"(C:\Vizor\Archive\a.jpg)")},
        {QStringLiteral(R"(\\sunucu\Vizor\a.jpg)"), QStringLiteral(R"(\\sunucu\Vizor\a.jpg)")},
        {QString(), QString()},
    };
    for (const Case& c : onDisk) {
        EXPECT_EQ(PicturePathOnDisk(moved, c.path), c.stored) << c.path.toStdString();
    }
}

// The password is masked only where a connection string in the message states it: a host, a user or a
// word that happens to be spelt like the password stays, so the message is neither mangled nor a hint.
TEST(ConnectionString, MasksPasswordsOnlyInsideConnectionStrings) {
    struct Case {
        const char* message;
        const char* shown;
    };
    // The first message names a host "server" and a password failure but holds no connection
    // string, so nothing changes. Braced values with a doubled "}}", quoted values holding ';' and
    // spaces around '=' are masked whole.
    const Case cases[] = {
        {"connection to server at \"server\" (127.0.0.1), port 5432 failed: password authentication failed",
         "connection to server at \"server\" (127.0.0.1), port 5432 failed: password authentication failed"},
        {"invalid connection option: host=db user=otel password=server dbname=x",
         "invalid connection option: host=db user=otel password=*** dbname=x"},
        {"[FreeTDS][SQL Server]Login failed: DRIVER={FreeTDS};SERVER=s;UID=sa;PWD={s3;cr}}et};DATABASE=otel",
         "[FreeTDS][SQL Server]Login failed: DRIVER={FreeTDS};SERVER=s;UID=sa;PWD=***;DATABASE=otel"},
        {"Provider=SQLOLEDB;Password='a;b';User ID=sa", "Provider=SQLOLEDB;Password=***;User ID=sa"},
        {"Password = \"gizli\" rejected", "Password = *** rejected"},
        {"no password given", "no password given"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MaskConnectionPasswords(QString::fromUtf8(c.message)), QString::fromUtf8(c.shown))
            << c.message;
    }
}

// The default connection string gives SQLite with its file under the folder's "db" directory.
TEST(ConnectionString, ChoosesTheDriverFromTheProvider) {
    const QString folder = QStringLiteral("/opt/vizor/");
    ConnectionSpec parsed = ParseConnectionString(DefaultConnectionString(), folder);
    EXPECT_EQ(parsed.kind, DatabaseKind::SQLite);
    EXPECT_EQ(parsed.databaseName, QStringLiteral("/opt/vizor/db/ZARODODADIVA.sqlite"));
    EXPECT_FALSE(parsed.readOnly);

    // A relative Data Source is resolved against the folder, and Mode=Read turns into Qt's
    // read-only open option.
    parsed =
        ParseConnectionString(QStringLiteral("Provider=SQLite;Data Source=db/x.sqlite;Mode=Read"), folder);
    EXPECT_EQ(parsed.databaseName, QStringLiteral("/opt/vizor/db/x.sqlite"));
    EXPECT_TRUE(parsed.readOnly);
    EXPECT_TRUE(parsed.options.contains(QStringLiteral("QSQLITE_OPEN_READONLY")));

    parsed = ParseConnectionString(
        QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;User ID=Admin;Data Source=C:\\V\\db\\"
                       "ZARODODADIVA.MDB;Jet OLEDB:Database Password=\"\";"),
        folder);
    // Jet keeps its Data Source exactly as written, Windows path included.
    EXPECT_EQ(parsed.kind, DatabaseKind::Jet);
    EXPECT_EQ(parsed.dataSource, QStringLiteral("C:\\V\\db\\ZARODODADIVA.MDB"));

    // SQL Server goes through QODBC, and "host,port" is split into Server and Port. The user is
    // kept apart, and the password never appears in the driver string.
    parsed = ParseConnectionString(
        QStringLiteral("Provider=SQLOLEDB.1;Password=s3;cr;et;Persist Security Info=True;"
                       "User ID=sa;Initial Catalog=VIZOR;Data Source=10.0.0.5,1433"),
        folder);
    EXPECT_EQ(parsed.kind, DatabaseKind::SqlServer);
    EXPECT_EQ(parsed.qtDriver, QStringLiteral("QODBC"));
    EXPECT_TRUE(parsed.databaseName.contains(QStringLiteral("Server=10.0.0.5;Port=1433;Database=VIZOR;")));
    EXPECT_EQ(parsed.user, QStringLiteral("sa"));
    EXPECT_FALSE(parsed.databaseName.contains(QStringLiteral("s3")))
        << "the password travels apart from the string";

    // The quoted password keeps its ';' as part of the value.
    parsed = ParseConnectionString(
        QStringLiteral(
            "Provider=PostgreSQL;Host=db.local;Port=5433;Database=vizor;User ID=desk;Password=\"a;b\""),
        folder);
    EXPECT_EQ(parsed.kind, DatabaseKind::PostgreSQL);
    EXPECT_EQ(parsed.host, QStringLiteral("db.local"));
    EXPECT_EQ(parsed.port, 5433);
    EXPECT_EQ(parsed.password, QStringLiteral("a;b"));

    // A string with only Driver= is plain ODBC; one with neither Provider nor Driver is Unknown.
    parsed = ParseConnectionString(QStringLiteral("Driver={PostgreSQL Unicode};Server=/tmp/x;Database=vizor"),
                                   folder);
    EXPECT_EQ(parsed.kind, DatabaseKind::Odbc);
    EXPECT_EQ(ParseConnectionString(QStringLiteral("Data Source=x"), folder).kind, DatabaseKind::Unknown);
}

// All three password keys are removed: Password, the quoted PWD and the Jet database password.
// Other keys survive.
TEST(ConnectionString, RedactsEveryPasswordKey) {
    const QString redacted = RedactConnectionString(QStringLiteral(
        "Provider=SQLOLEDB;Password=top;User ID=sa;PWD=\"x;y\";Jet OLEDB:Database Password=z"));
    EXPECT_FALSE(redacted.contains(QStringLiteral("top")));
    EXPECT_FALSE(redacted.contains(QStringLiteral("x;y")));
    EXPECT_FALSE(redacted.contains(QStringLiteral("=z")));
    EXPECT_TRUE(redacted.contains(QStringLiteral("User ID=sa")));
}

// SQL Server and PostgreSQL guard against NULL flags with ISNULL and COALESCE, while SQLite
// compares directly. The spacing in the expected texts is exact, since they are appended to larger
// queries.
TEST(SqlDialect, ListConditionsPerDatabase) {
    const SqlDialect server(DialectKind::SqlServer);
    EXPECT_EQ(server.notDeletedCondition(), QStringLiteral(" AND (ISNULL(SILINDI,0)=0)"));
    EXPECT_EQ(server.notTransferredCondition(), QStringLiteral(" AND ISNULL(AKTARILDI,0)=0  "));
    EXPECT_EQ(SqlDialect(DialectKind::SQLite).notTransferredCondition(),
              QStringLiteral(" AND AKTARILDI=0  "));
    EXPECT_TRUE(
        SqlDialect(DialectKind::PostgreSQL).notDeletedCondition().contains(QStringLiteral("COALESCE")));
}

TEST(SqlDialect, SqlServerStatementTexts) {
    const SqlDialect server(DialectKind::SqlServer);
    EXPECT_EQ(
        server.addColumnStatement(QStringLiteral("KIMLIK"), *FindKimlikColumn(QStringLiteral("PASS_IDNO"))),
        QStringLiteral("ALTER TABLE [KIMLIK] ADD PASS_IDNO NVarChar (50)"));
    // The date column and the two flags get upgrade types. The key column has none, so it is never
    // retyped.
    EXPECT_EQ(server.upgradeColumnType(*FindKimlikColumn(QStringLiteral("TARIH"))),
              QStringLiteral("DATETIME"));
    EXPECT_EQ(server.upgradeColumnType(*FindKimlikColumn(QStringLiteral("SILINDI"))), QStringLiteral("BIT"));
    EXPECT_EQ(server.upgradeColumnType(*FindKimlikColumn(QStringLiteral("AKTARILDI"))),
              QStringLiteral("INTEGER"));
    EXPECT_TRUE(server.upgradeColumnType(*FindKimlikColumn(QStringLiteral("KIMLIKID"))).isEmpty());
    EXPECT_EQ(server.aktarildiToIntegerStatement(),
              QStringLiteral("ALTER TABLE KIMLIK ALTER COLUMN AKTARILDI INT "));
    // OUTPUT INSERTED.KIMLIKID returns the new id from the same statement that inserts the row.
    EXPECT_EQ(server.insertReturningId({QStringLiteral("ADI"), QStringLiteral("TARIH")}),
              QStringLiteral("INSERT INTO KIMLIK (ADI, TARIH) OUTPUT INSERTED.KIMLIKID VALUES (?, ?)"));
    // The arguments are the selected column, the condition, descending order, a page of 100 rows
    // and an offset of 200, giving "OFFSET 200 ROWS FETCH NEXT 100".
    EXPECT_EQ(server.pageQuery(QStringLiteral("KIMLIKID"), QStringLiteral("WHERE 1=1"), true, 100, 200),
              QStringLiteral(
                  "SELECT KIMLIKID FROM KIMLIK WHERE 1=1 ORDER BY KIMLIKID DESC OFFSET 200 ROWS FETCH NEXT "
                  "100 ROWS ONLY"));
    // A typed '*' becomes '%' and a trailing '%' is added: "yıl*z" becomes "yıl%z%". SQL Server
    // compares under a Turkish collation, so the value is not upper-cased.
    const SqlCondition match = server.textPrefixMatch(QStringLiteral("SOYADI"), QStringLiteral("yıl*z"));
    EXPECT_EQ(match.sql, QStringLiteral(" AND SOYADI COLLATE Turkish_CI_AS LIKE ?"));
    EXPECT_EQ(match.values, QVariantList{QStringLiteral("yıl%z%")});
    EXPECT_TRUE(
        server.createTableStatement().contains(QStringLiteral("KIMLIKID INT IDENTITY(1,1) PRIMARY KEY")));
    // SQLite writes Text where SQL Server writes NVarChar, and it has no AKTARILDI conversion at
    // all.
    EXPECT_EQ(
        SqlDialect(DialectKind::SQLite)
            .addColumnStatement(QStringLiteral("KIMLIK"), *FindKimlikColumn(QStringLiteral("PASS_IDNO"))),
        QStringLiteral("ALTER TABLE [KIMLIK] ADD PASS_IDNO Text (50)"));
    EXPECT_TRUE(SqlDialect(DialectKind::SQLite).aktarildiToIntegerStatement().isEmpty());
}

TEST(TurkishUpper, FoldsDottedAndDotlessI) {
    // The two tables are paired by position, so they must be the same length.
    ASSERT_EQ(kTurkishLower.size(), kTurkishUpper.size());
    EXPECT_EQ(TurkishUpper(QStringLiteral("yılmaz işçi çağrı öğün")),
              QStringLiteral("YILMAZ İŞÇİ ÇAĞRI ÖĞÜN"));
    // Text that is already upper case, dotted İ included, stays unchanged.
    EXPECT_EQ(TurkishUpper(QStringLiteral("İI")), QStringLiteral("İI"));
    // PostgreSQL matches against the Turkish upper-cased pattern: "yıl" gives "YIL%".
    EXPECT_EQ(SqlDialect(DialectKind::PostgreSQL)
                  .textPrefixMatch(QStringLiteral("ADI"), QStringLiteral("yıl"))
                  .values,
              QVariantList{QStringLiteral("YIL%")});
}

// The range covers the typed prefix up to its first unsafe character, in lowercase, with its last
// character raised by one. So "KAYZ" gives "kayz" to "kay{" and "1239" gives "1239" to "123:". A
// '_' wildcard, a non-ASCII letter or an 'i' ends the prefix ("yil" keeps only "y"), and a leading
// one leaves no range. DOGUMYERI gets no range even for plain ASCII.
TEST(SqlDialect, SqliteNarrowsTheFilterOnlyWhereAsciiCaseIsEnough) {
    const SqlDialect sqlite(DialectKind::SQLite);
    const std::tuple<const char*, const char*, const char*, const char*> cases[] = {
        // column, typed text, range of the NOCASE index (none when it cannot be narrowed)
        {"SOYADI", "kaya", "kaya", "kayb"}, {"SOYADI", "yıl", "y", "z"},      {"SOYADI", "yil", "y", "z"},
        {"SOYADI", "KAYZ", "kayz", "kay{"}, {"TCNO", "1239", "1239", "123:"}, {"ADI", "a_b", "a", "b"},
        {"SOYADI", "ışık", "", ""},         {"SOYADI", "işçi", "", ""},       {"ADI", "*ma", "", ""},
        {"DOGUMYERI", "ankara", "", ""},
    };
    for (const auto& [column, text, from, to] : cases) {
        // The expected search values are built the same way the dialect builds them, so the range
        // is the only part each case spells out.
        const QString pattern = QString::fromUtf8(text).replace(u'*', u'%') + u'%';
        QVariantList foldings{TurkishUpper(pattern)};
        // An 'i' could be either Turkish i, so a second folding with 'I' is expected alongside the
        // İ form.
        if (pattern.contains(u'i')) {
            foldings << TurkishUpper(QString(pattern).replace(u'i', u'I'));
        }
        const SqlCondition match =
            sqlite.textPrefixMatch(QString::fromLatin1(column), QString::fromUtf8(text));
        // An empty "from" means no range, only the foldings.
        if (*from == 0) {
            EXPECT_EQ(match.values, foldings) << text;
        } else {
            EXPECT_EQ(match.values,
                      QVariantList({QString::fromLatin1(from), QString::fromLatin1(to)}) + foldings)
                << text;
        }
        // Passing false asks for no index use, and then no range is ever added.
        const SqlCondition unindexed =
            sqlite.textPrefixMatch(QString::fromLatin1(column), QString::fromUtf8(text), false);
        EXPECT_EQ(unindexed.values, foldings) << text;
    }
}

} // namespace
