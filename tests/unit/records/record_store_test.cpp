/*
 * Tests RecordStore and RecordListModel against each backend, then covers the store's connection
 * and save failures on their own. Saves go through SaveAsTheDesk, which writes the stored id back
 * into the ReadingForm and passes the outcome to AnswerSaveOutcome. The ScriptedPrompter records
 * every message, question and error that results, and the tests assert on those lists. Each
 * parameterised test starts from SetUp, which picks the backend, builds a store and its list
 * model, runs the one-off column changes and opens the records in that order. The failure tests
 * build their own store from connection strings written into the ProgramFolder settings.
 */
#include "core/date_rules.h"
#include "core/eexception.h"
#include "core/guest_record.h"
#include "core/reading_form.h"
#include "records/record_list_model.h"
#include "records/record_store.h"
#include "records_backend.h"
#include "session/record_saving.h"
#include "support/full_disk.h"

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlRecord>
#include <QTcpServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Saves the form's record as "Kaydet" does on the desk: the store's outcome answered as the session
// answers it (the message, the "Close & Open ?" question, the error).
void SaveAsTheDesk(RecordStore& store, ReadingForm& form, Prompter& prompter) {
    // RecordOfForm turns the form's edits into the record the store saves. The SaveOutcome carries
    // the new or updated row's id when the save worked, and an error text otherwise.
    const SaveOutcome outcome = store.save(RecordOfForm(form));
    // Only a saved outcome writes the id back into the form. The next save of the same form then
    // carries that id and updates the row instead of adding one. After a failed save the id edit
    // stays empty, which the failure tests check.
    if (outcome.saved()) {
        form.setText(QStringLiteral("EDIT_KIMLIKID"), QString::number(outcome.id));
    }
    // A failed save comes out of this call as an EException, which the failure tests catch. The
    // lambda is the reopen action the answer handling is given, bound to this store.
    AnswerSaveOutcome(outcome, prompter, [&store] { store.reopenRecords(); });
}

// Fixture shared by every backend. GetParam() selects SQLite, native PostgreSQL or PostgreSQL over
// ODBC, and each test gets a fresh folder and an open store.
class RecordStoreTest : public testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        // UseBackend reports problems with gtest assertions. A fatal failure inside a helper only
        // leaves that helper, so SetUp checks for one and stops before building a store on a
        // backend that is not ready.
        UseBackend(GetParam(), folder);
        if (HasFatalFailure()) {
            return;
        }
        store = std::make_unique<HeardStore>(folder.settings, prompter, folder.path);
        // The model is built over the store before any record is opened. The tests then read the
        // model after saves and reopens without reloading it themselves.
        model = std::make_unique<RecordListModel>(*store);
        // The one-off column changes run before the records are opened. OneOffColumnChangeRunsOnce
        // relies on this, since it expects the setting key to be set already when it starts.
        store->runOneOffColumnChanges();
        store->openRecords();
        // On failure the prompter's errors are printed, because they hold the store's own account
        // of why it did not open.
        ASSERT_TRUE(store->isOpen()) << prompter.errors.join(u'\n').toStdString();
    }

    // Sets each named edit, saves the whole form and returns the id read back from the id edit. An
    // empty list saves the form as it stands. A failed save leaves that edit empty, so the result
    // is 0.
    qint64 save(const QList<std::pair<QString, QString>>& texts) {
        for (const auto& [name, text] : texts) {
            form.setText(name, text);
        }
        SaveAsTheDesk(*store, form, prompter);
        return form.text(QStringLiteral("EDIT_KIMLIKID")).toLongLong();
    }
    // Reads one column of the row with that id through the store, not through the list model.
    QVariant stored(qint64 id, const QString& column) { return store->recordById(id).value(column); }
    // Counts the table with SQL directly. Unlike the model, this count includes rows flagged as
    // deleted and ignores the list's filters.
    qint64 rows() {
        QSqlQuery query = store->exec(QStringLiteral("SELECT COUNT(*) FROM KIMLIK"));
        // next() moves onto the single result row; value(0) would not be valid before it.
        query.next();
        return query.value(0).toLongLong();
    }
    // Ids in the model's row order, which is what the list shows under the current filters and
    // toggles.
    QList<qint64> listedIds() {
        QList<qint64> ids;
        for (int row = 0; row < model->rowCount(); ++row) {
            ids << model->idAt(row);
        }
        return ids;
    }

    // Members are destroyed in reverse order: model, then store, then form, prompter and folder.
    // So the model, which holds a reference to *store, goes first, and the store goes before the
    // settings and prompter it uses.
    ProgramFolder folder;
    ScriptedPrompter prompter;
    ReadingForm form;
    std::unique_ptr<RecordStore> store;
    std::unique_ptr<RecordListModel> model;
};

TEST_P(RecordStoreTest, SavingTwiceUpdatesOneRowAndAfterClearingMakesAnother) {
    const qint64 first = save({{QStringLiteral("EDIT_ADI"), QStringLiteral("AYŞE")},
                               {QStringLiteral("EDIT_SOYADI"), QStringLiteral("YILMAZ")},
                               {QStringLiteral("EDIT_DOGUMTARIHI"), QStringLiteral("05.08.1980")},
                               {QStringLiteral("EDIT_TELEFON"), QStringLiteral("05551234567")},
                               {QStringLiteral("Edit_ODANO"), QStringLiteral("204")},
                               {QStringLiteral("EDIT_PASS_LINE1"), QStringLiteral("P<TUR")}});
    // A positive id is the only sign this helper gives that the save went through.
    ASSERT_GT(first, 0);
    EXPECT_EQ(store->currentId(), first);
    const QSqlRecord row = store->recordById(first);
    EXPECT_EQ(row.value(QStringLiteral("TEL")).toString(), QStringLiteral("05551234567"));
    EXPECT_EQ(row.value(QStringLiteral("ODANO")).toString(), QStringLiteral("204"));
    // A new row starts with a transfer count of 0 and is not deleted.
    EXPECT_EQ(row.value(QStringLiteral("AKTARILDI")).toInt(), 0);
    EXPECT_FALSE(row.value(QStringLiteral("SILINDI")).toBool());
    // TARIH comes from the store as today's date, because the form never sets it. KAYITZAMANI only
    // has to be a valid timestamp.
    EXPECT_EQ(DateTimeOfValue(row.value(QStringLiteral("TARIH"))).date(), QDate::currentDate());
    EXPECT_TRUE(DateTimeOfValue(row.value(QStringLiteral("KAYITZAMANI"))).isValid());

    // Second save of the same form, with a changed name and an emptied edit.
    form.setText(QStringLiteral("EDIT_ADI"), QStringLiteral("AYŞE NUR"));
    // This emptied edit is the case checked at the next expectation on ODANO.
    form.setText(QStringLiteral("Edit_ODANO"), QString());
    // The form still holds the first id, so this save updates the same row: the table keeps 1 row
    // and the returned id matches.
    EXPECT_EQ(save({}), first);
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(stored(first, QStringLiteral("ADI")).toString(), QStringLiteral("AYŞE NUR"));
    EXPECT_EQ(stored(first, QStringLiteral("ODANO")).toString(), QStringLiteral("204"))
        << "an empty edit writes nothing";

    // clear() also empties the id edit, so the next save inserts a second row.
    form.clear();
    const qint64 second = save({{QStringLiteral("EDIT_ADI"), QStringLiteral("MEHMET")}});
    // Ids grow with each insert.
    EXPECT_GT(second, first);
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(model->rowCount(), 2);
    // The list is in id order, so the newer row is at index 1.
    EXPECT_EQ(model->idAt(1), second);
}

TEST_P(RecordStoreTest, ValuesAreCutParsedOrLeftAloneAndTheOperatorIsToldWhich) {
    const QString longSurname = QStringLiteral("WOLFESCHLEGELSTEINHAUSENBERGERDORFF-KOWALSKA");
    // The surname is 44 characters and must be stored whole. The given name is 130 characters and
    // gets cut. The date is a leap day, which must parse. The empty id edit makes this an insert.
    const qint64 id = save({{QStringLiteral("EDIT_SOYADI"), longSurname},
                            {QStringLiteral("EDIT_ADI"), QString(130, u'Ş')},
                            {QStringLiteral("EDIT_MEDENIHALI"), QStringLiteral("Evli")},
                            {QStringLiteral("EDIT_DOGUMTARIHI"), QStringLiteral("29.02.1984")},
                            {QStringLiteral("EDIT_KIMLIKID"), QString()}});
    EXPECT_EQ(stored(id, QStringLiteral("SOYADI")).toString(), longSurname) << "a long foreign name fits";
    // 130 characters are cut to the column's 100.
    EXPECT_EQ(stored(id, QStringLiteral("ADI")).toString(), QString(100, u'Ş'));
    // The marital-status column stores only the first letter of the text, and that is not reported
    // as a cut.
    EXPECT_EQ(stored(id, QStringLiteral("MEDENIHALI")).toString(), QStringLiteral("E"));
    // Exactly one message: only the cut name is reported, and it gives both the 130 and the 100.
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_TRUE(prompter.messages[0].contains(QStringLiteral("Adı: 130 karakter; yalnızca ilk 100")))
        << prompter.messages[0].toStdString();
    EXPECT_FALSE(prompter.messages[0].contains(QStringLiteral("M. Hali")))
        << "a code column takes its letter";

    // A shown record whose birth date is overwritten with text that is not a date keeps the old date,
    // and so does one whose date was emptied; the operator is told both times.
    prompter.messages.clear();
    // Month 13 makes this text no date. The save still goes through and writes the new name, but
    // the stored birth date stays 29.02.1984.
    form.setText(QStringLiteral("EDIT_DOGUMTARIHI"), QStringLiteral("12.13.1985"));
    form.setText(QStringLiteral("EDIT_ADI"), QStringLiteral("ALİ"));
    EXPECT_EQ(save({}), id);
    EXPECT_EQ(DateTimeOfValue(stored(id, QStringLiteral("DOGUMTARIHI"))).date(), QDate(1984, 2, 29));
    EXPECT_EQ(stored(id, QStringLiteral("ADI")).toString(), QStringLiteral("ALİ"));
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_TRUE(
        prompter.messages[0].contains(QStringLiteral("Doğum Tarihi: \"12.13.1985\" geçerli bir tarih değil")))
        << prompter.messages[0].toStdString();
    // An emptied date also keeps the stored one. The second message quotes the kept date in
    // dd.MM.yyyy form.
    form.setText(QStringLiteral("EDIT_DOGUMTARIHI"), QString());
    EXPECT_EQ(save({}), id);
    ASSERT_EQ(prompter.messages.size(), 2);
    EXPECT_TRUE(prompter.messages[1].contains(
        QStringLiteral("Doğum Tarihi: boş bırakıldı; kayıttaki \"29.02.1984\"")))
        << prompter.messages[1].toStdString();
    // Cuts and kept dates are messages only; none of them counts as an error.
    EXPECT_TRUE(prompter.errors.isEmpty());
}

TEST_P(RecordStoreTest, DeleteAndRestoreFollowTheToggles) {
    // Two rows; the second one saved is current, so the request below is about it.
    const qint64 kept = save({{QStringLiteral("EDIT_ADI"), QStringLiteral("ALİ")}});
    form.clear();
    const qint64 id = save({{QStringLiteral("EDIT_ADI"), QStringLiteral("VELİ")},
                            {QStringLiteral("EDIT_SOYADI"), QStringLiteral("KAYA")}});

    // The question is asked by the caller; a "no" never reaches the store.
    const std::optional<DeleteOrRestore> deletion = store->deleteOrRestoreRequest();
    // The request is built for the current row. It carries the question text, the id and whether
    // the action is a delete or a restore, and it changes nothing by itself.
    ASSERT_TRUE(deletion.has_value());
    EXPECT_EQ(deletion->question,
              QStringLiteral("VELİ KAYA Ait %1ID Nolu Kimlik Kaydını  Silmek  İstiyor musunuz ? ").arg(id));
    EXPECT_EQ(deletion->id, id);
    EXPECT_FALSE(deletion->restore);
    EXPECT_EQ(listedIds(), (QList<qint64>{kept, id})) << "asking changes nothing";

    // Deleting only sets SILINDI; the row stays in the table, as rows() shows.
    store->deleteOrRestore(*deletion);
    EXPECT_TRUE(stored(id, QStringLiteral("SILINDI")).toBool());
    EXPECT_EQ(listedIds(), QList<qint64>{kept}) << "a deleted row leaves the list";
    EXPECT_EQ(rows(), 2) << "rows are never removed";

    // With deleted rows shown, the deleted row comes back at its place in id order and gets a red
    // background.
    store->setShowDeleted(true);
    EXPECT_EQ(listedIds(), (QList<qint64>{kept, id}));
    EXPECT_EQ(model->data(model->index(1, 0), Qt::BackgroundRole).value<QColor>(), QColor(Qt::red));
    // The request always follows the current row, so the deleted row is made current first. Its
    // request is then a restore.
    store->setCurrentId(id);
    const std::optional<DeleteOrRestore> restoring = store->deleteOrRestoreRequest();
    ASSERT_TRUE(restoring.has_value());
    EXPECT_TRUE(restoring->question.contains(QStringLiteral(" Geri Almak ")));
    EXPECT_TRUE(restoring->restore);
    store->deleteOrRestore(*restoring);
    EXPECT_FALSE(stored(id, QStringLiteral("SILINDI")).toBool());
}

TEST_P(RecordStoreTest, OnlyNotTransferredRowsAndTheirColour) {
    const qint64 sent = save({{QStringLiteral("EDIT_ADI"), QStringLiteral("A")}});
    form.clear();
    const qint64 waiting = save({{QStringLiteral("EDIT_ADI"), QStringLiteral("B")}});
    // Each countTransfer adds one to AKTARILDI: 0, then 1, then 2.
    store->countTransfer(sent);
    store->countTransfer(sent);
    EXPECT_EQ(stored(sent, QStringLiteral("AKTARILDI")).toInt(), 2);

    // Without transfer colouring, no row has a background.
    EXPECT_FALSE(model->data(model->index(1, 0), Qt::BackgroundRole).isValid());
    // With colouring on, the transferred row (index 0) stays uncoloured. The row still at 0
    // transfers (index 1) turns yellow.
    model->setTransferColouring(true);
    EXPECT_FALSE(model->data(model->index(0, 0), Qt::BackgroundRole).isValid());
    EXPECT_EQ(model->data(model->index(1, 0), Qt::BackgroundRole).value<QColor>(), QColor(Qt::yellow));

    // Filtering to rows not yet transferred reopens the list, and a reopen makes the last listed
    // row current.
    store->setOnlyNotTransferred(true);
    EXPECT_EQ(listedIds(), QList<qint64>{waiting});
    EXPECT_EQ(store->currentId(), waiting) << "a reopen makes the last row current";
    store->setOnlyNotTransferred(false);
    // totalCount is back to both rows once the filter is off.
    EXPECT_EQ(model->totalCount(), 2);
}

TEST_P(RecordStoreTest, FilterRowFoldsTurkishCaseAndCountsInSql) {
    const QStringList surnames = {QStringLiteral("YILMAZ"),  QStringLiteral("YİĞİT"),
                                  QStringLiteral("İŞÇİ"),    QStringLiteral("ışık"),
                                  QStringLiteral("ISIRGAN"), QStringLiteral("ERIKSSON")};
    // Each surname is saved as its own row; clear() empties the id edit so every save inserts.
    for (const QString& surname : surnames) {
        form.clear();
        save({{QStringLiteral("EDIT_SOYADI"), surname}});
    }
    // Yesterday in the list's dd.MM.yyyy form; it is used below as a filter text and as the
    // expected cell text.
    const QString yesterday = QDate::currentDate().addDays(-1).toString(QStringLiteral("dd.MM.yyyy"));
    // Only one row is moved to yesterday, so the date filter has exactly one match.
    store->exec(QStringLiteral("UPDATE KIMLIK SET TARIH=? WHERE SOYADI=?"),
                {QDateTime(QDate::currentDate().addDays(-1), QTime(0, 0)), QStringLiteral("ISIRGAN")});

    // A lower-case "i" matches both the Turkish "İ" and the foreign "I".
    const std::pair<const char*, int> cases[] = {
        {"yıl", 1}, {"YIL", 1}, {"yil", 1}, {"yi", 2}, {"işçi", 1}, {"IŞÇI", 0},
        {"ı", 2},   {"I", 2},   {"i", 3},   {"", 6},   {"*ma", 1},  {"eriks", 1},
    };
    for (const auto& [text, expected] : cases) {
        model->setColumnFilter(QStringLiteral("SOYADI"), QString::fromUtf8(text));
        // filteredCount is counted in SQL and must agree with the rows the model actually lists.
        EXPECT_EQ(model->filteredCount(), expected) << text;
        EXPECT_EQ(model->rowCount(), expected) << text;
    }
    model->setColumnFilter(QStringLiteral("SOYADI"), QString());
    // The surname filter is cleared first, so only the date filter applies. totalCount ignores
    // filters and stays 6.
    model->setColumnFilter(QStringLiteral("TARIH"), yesterday);
    EXPECT_EQ(model->filteredCount(), 1);
    EXPECT_EQ(model->totalCount(), 6);
    EXPECT_EQ(model->data(model->index(0, model->columnOf(QStringLiteral("TARIH")))).toString(), yesterday);
    // distinctValues honours the active date filter, so only the one surname of yesterday's row
    // comes back. The limit of 10 is far above that.
    EXPECT_EQ(model->distinctValues(QStringLiteral("SOYADI"), 10), QStringList{QStringLiteral("ISIRGAN")});
}

TEST_P(RecordStoreTest, ListReadsPagesFromBothEnds) {
    // Rows straight into the table: the list must page through them in order from either end.
    const int count = 257;
    // The rows are inserted with SQL through the store's dialect, bypassing save().
    // boolValue(false) gives the backend's own form of false for SILINDI.
    const QString insert =
        store->dialect().insertReturningId({QStringLiteral("SOYADI"), QStringLiteral("SILINDI"),
                                            QStringLiteral("AKTARILDI"), QStringLiteral("TARIH")});
    const QVariant no = store->dialect().boolValue(false);
    // One transaction keeps the 257 inserts from each committing on its own.
    store->database().transaction();
    for (int i = 0; i < count; ++i) {
        // Surnames are zero-padded to three digits, so row 7 is "S007", and id order, name order
        // and row number all agree.
        store->exec(insert, {QStringLiteral("S%1").arg(i, 3, 10, QLatin1Char('0')), no, 0,
                             QDateTime(QDate::currentDate(), QTime(0, 0))});
    }
    store->database().commit();
    // The inserts went around the store, so the list only sees them after a reopen.
    store->reopenRecords();
    ASSERT_EQ(model->rowCount(), count);
    const int surname = model->columnOf(QStringLiteral("SOYADI"));
    // Rows are read in a mixed order, jumping between both ends and the middle, so each read may
    // need rows not yet fetched.
    for (int row : {count - 1, 0, 150, 99, 100, count - 2, 1}) {
        EXPECT_EQ(model->data(model->index(row, surname)).toString(),
                  QStringLiteral("S%1").arg(row, 3, 10, QLatin1Char('0')))
            << row;
    }
    const qint64 id = model->idAt(180);
    // rowOfId is the inverse of idAt.
    EXPECT_EQ(model->rowOfId(id), 180);
    // After the reopen the last row is current.
    EXPECT_EQ(store->currentId(), model->idAt(count - 1));
}

TEST_P(RecordStoreTest, UpgradeAddsAMissingColumn) {
    store.reset();
    // The new store has only connected: no one-off changes have run and no records are open. The
    // column can therefore be dropped before openRecords looks at the table.
    store = std::make_unique<HeardStore>(folder.settings, prompter, folder.path);
    ASSERT_TRUE(store->connectDatabase().connected());
    store->exec(QStringLiteral("ALTER TABLE KIMLIK DROP COLUMN PASS_IDNO"));
    store->openRecords();
    ASSERT_TRUE(store->isOpen());
    // Putting the column back is silent; the operator gets no message for it.
    EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.messages.join(u'\n').toStdString();
    const qint64 id = save({{QStringLiteral("EDIT_PASS_IDNO"), QString(60, u'7')}});
    // 60 characters are cut to the re-added column's width of 50.
    EXPECT_EQ(stored(id, QStringLiteral("PASS_IDNO")).toString(), QString(50, u'7'));
    if (GetParam() == Backend::SQLite) {
        // SQLite keeps the declared type text as written, so the width is checked in that text.
        QSqlQuery query =
            store->exec(QStringLiteral("SELECT type FROM pragma_table_info('KIMLIK') WHERE name=?"),
                        {QStringLiteral("PASS_IDNO")});
        ASSERT_TRUE(query.next());
        EXPECT_EQ(query.value(0).toString(), QStringLiteral("Text (50)"));
    } else {
        // PostgreSQL folds unquoted identifiers to lower case, so the catalogue is queried with
        // "kimlik" and "pass_idno".
        QSqlQuery query =
            store->exec(QStringLiteral("SELECT data_type, character_maximum_length FROM "
                                       "information_schema.columns WHERE table_name='kimlik' AND "
                                       "column_name='pass_idno'"));
        ASSERT_TRUE(query.next());
        EXPECT_EQ(query.value(0).toString(), QStringLiteral("character varying"));
        EXPECT_EQ(query.value(1).toInt(), 50);
    }
}

TEST_P(RecordStoreTest, OneOffColumnChangeRunsOnce) {
    // SetUp has already run the changes, so the key is "1".
    EXPECT_EQ(folder.read(QStringLiteral("Reserved"), QStringLiteral("Veritabani Guncellemeleri Yapildi 2")),
              QStringLiteral("1"));
    if (GetParam() == Backend::SQLite) {
        // Everything below inspects typed columns in the server catalogue.
        return; // SQLite has no fixed column types to change
    }
    auto typeOfAktarildi = [this] {
        QSqlQuery query = store->exec(QStringLiteral("SELECT data_type FROM information_schema.columns WHERE "
                                                     "table_name='kimlik' AND column_name='aktarildi'"));
        return query.next() ? query.value(0).toString() : QString();
    };
    // The column gets a different type on purpose. While the key reads "1", the run leaves it
    // alone.
    store->exec(QStringLiteral("ALTER TABLE KIMLIK ALTER COLUMN AKTARILDI TYPE VARCHAR(5)"));
    store->runOneOffColumnChanges();
    EXPECT_EQ(typeOfAktarildi(), QStringLiteral("character varying")) << "the key says it ran already";

    // Setting the key back to "0" makes the next run apply the change again and set the key to "1"
    // again.
    folder.settings.WriteSetting(kMainSettings, QStringLiteral("Reserved"),
                                 QStringLiteral("Veritabani Guncellemeleri Yapildi 2"), QStringLiteral("0"));
    store->runOneOffColumnChanges();
    EXPECT_EQ(typeOfAktarildi(), QStringLiteral("integer"));
    EXPECT_EQ(folder.read(QStringLiteral("Reserved"), QStringLiteral("Veritabani Guncellemeleri Yapildi 2")),
              QStringLiteral("1"));

    // A table of the first size has its name and address columns widened once, and the store cuts to
    // the width the table really has until then.
    store->exec(QStringLiteral("ALTER TABLE KIMLIK ALTER COLUMN ADI TYPE VARCHAR(25)"));
    // The name and address columns are narrowed back to the first-size widths, 25 and 200.
    store->exec(QStringLiteral("ALTER TABLE KIMLIK ALTER COLUMN ADRES TYPE VARCHAR(200)"));
    // The store reads the column widths when it opens, so this reopen is what makes the next save
    // cut to 25.
    store->openRecords();
    const qint64 id = save({{QStringLiteral("EDIT_ADI"), QString(30, u'A')}});
    EXPECT_EQ(stored(id, QStringLiteral("ADI")).toString(), QString(25, u'A'));
    // Clearing the third key lets the widening run. Without the reopen after it, the store would
    // keep cutting to the old 25.
    folder.settings.WriteSetting(kMainSettings, QStringLiteral("Reserved"),
                                 QStringLiteral("Veritabani Guncellemeleri Yapildi 3"), QStringLiteral("0"));
    store->runOneOffColumnChanges();
    store->openRecords();
    form.clear();
    const qint64 wide = save({{QStringLiteral("EDIT_ADI"), QString(30, u'A')}});
    EXPECT_EQ(stored(wide, QStringLiteral("ADI")).toString(), QString(30, u'A'));
    // Rows come back ordered by name, so "adi" (now 100) comes before "adres" (now 500).
    QSqlQuery widths = store->exec(QStringLiteral("SELECT column_name, character_maximum_length FROM "
                                                  "information_schema.columns WHERE table_name='kimlik' AND "
                                                  "column_name IN ('adi', 'adres') ORDER BY column_name"));
    ASSERT_TRUE(widths.next());
    EXPECT_EQ(widths.value(1).toInt(), 100);
    ASSERT_TRUE(widths.next());
    EXPECT_EQ(widths.value(1).toInt(), 500);
}

// The server ends the desk's connection (a restart, an idle time-out): the next saves reconnect and
// write, an update stays an update.
TEST_P(RecordStoreTest, ASaveAfterTheServerDroppedTheConnectionReconnectsOnce) {
    // Only the two PostgreSQL backends get past this point.
    if (GetParam() == Backend::SQLite) {
        GTEST_SKIP() << "a file has no connection to lose";
    }
    const qint64 id = save({{QStringLiteral("EDIT_ADI"), QStringLiteral("ELİF")}});
    // Opens a separate admin connection over the server's socket folder and ends every other
    // backend on the database. That includes the store's connection. An ASSERT in here only leaves
    // the lambda.
    auto dropDeskConnections = [] {
        QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("pg-drop"));
        admin.setHostName(PostgresServer::instance().socketFolder());
        admin.setPort(5432);
        admin.setDatabaseName(QStringLiteral("vizor"));
        admin.setUserName(QStringLiteral("vizor"));
        ASSERT_TRUE(admin.open()) << admin.lastError().text().toStdString();
        QSqlQuery query(admin);
        ASSERT_TRUE(query.exec(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                                              "WHERE datname='vizor' AND pid<>pg_backend_pid()")));
        admin.close();
        // The handle is replaced by an empty QSqlDatabase before removeDatabase, because Qt warns
        // when a connection is removed while a handle still refers to it.
        admin = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("pg-drop"));
    };
    dropDeskConnections();
    form.setText(QStringLiteral("EDIT_SOYADI"), QStringLiteral("KAYA"));
    // After the drop, the first save still updates the same row rather than adding one.
    EXPECT_EQ(save({}), id);
    dropDeskConnections();
    form.clear();
    // After a second drop, an insert also works and gets a larger id.
    const qint64 second = save({{QStringLiteral("EDIT_ADI"), QStringLiteral("CAN")}});
    EXPECT_GT(second, id);
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(stored(id, QStringLiteral("SOYADI")).toString(), QStringLiteral("KAYA"));
    // Reconnecting produces no error for the operator.
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join(u'\n').toStdString();
}

// Two desks on one server database save a picture under the same local name in the same second: each
// opens the other's picture, and no two rows name one picture. The embedded database keeps its folder:
// the row names the file below the program folder.
TEST_P(RecordStoreTest, EachDeskOpensTheOthersPicturesAndNoNameIsShared) {
    // The same name relative to the folder for both desks, so both local files have the same name.
    const QString local = QStringLiteral("Archive/kimlik1058165696.jpg");
    // Writes the bytes to that file under the desk's own folder, then saves a record through the
    // store directly, without a form. The bytes also go into SOYADI, and ONYUZ holds the picture's
    // full path.
    const auto savePicture = [&](RecordStore& desk, const ProgramFolder& home, const QByteArray& bytes) {
        QDir().mkpath(home.path + QStringLiteral("Archive"));
        QFile file(home.path + local);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        file.close();
        GuestRecord record;
        record.setText(QStringLiteral("SOYADI"), QString::fromLatin1(bytes));
        record.setText(QStringLiteral("ONYUZ"), home.path + local);
        const SaveOutcome outcome = desk.save(record);
        EXPECT_TRUE(outcome.saved()) << outcome.error.toStdString();
        return outcome.id;
    };
    // The picture names as the rows hold them, in id order.
    const auto storedNames = [this] {
        QStringList names;
        QSqlQuery query = store->exec(QStringLiteral("SELECT ONYUZ FROM KIMLIK ORDER BY KIMLIKID"));
        while (query.next()) {
            names << query.value(0).toString();
        }
        return names;
    };
    // Reads back whatever file the desk's record resolves the stored name to. An empty result
    // means the file could not be opened.
    const auto pictureOf = [](RecordStore& desk, qint64 id) {
        QFile file(desk.guestRecord(id).frontImagePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    if (GetParam() == Backend::SQLite) {
        // On SQLite the row keeps the name relative to the program folder, not the full path that
        // was given.
        const qint64 id = savePicture(*store, folder, "MASA A");
        EXPECT_EQ(storedNames(), QStringList{local});
        EXPECT_EQ(pictureOf(*store, id), QByteArray("MASA A"));
        return;
    }
    ProgramFolder otherHome;
    // The second desk gets its own folder but the same connection string, so both stores share one
    // server database.
    otherHome.setConnectionString(
        folder.read(QStringLiteral("Kimlik Veritabani"), QStringLiteral("Connection String")));
    HeardStore other(otherHome.settings, prompter, otherHome.path);
    other.openRecords();
    ASSERT_TRUE(other.isOpen()) << prompter.errors.join(u'\n').toStdString();

    const qint64 a = savePicture(*store, folder, "MASA A");
    const qint64 b = savePicture(other, otherHome, "MASA B");
    const QStringList names = storedNames();
    // Both desks saved the same local name, yet the two rows hold different names. None of them
    // contains a slash, so neither is a folder path.
    ASSERT_EQ(names.size(), 2);
    EXPECT_NE(names[0], names[1]);
    for (const QString& name : names) {
        EXPECT_FALSE(name.contains(u'/')) << name.toStdString();
    }
    // Each desk gets back the right bytes for both ids, its own and the other desk's.
    EXPECT_EQ(pictureOf(*store, b), QByteArray("MASA B"));
    EXPECT_EQ(pictureOf(other, a), QByteArray("MASA A"));
    EXPECT_EQ(pictureOf(*store, a), QByteArray("MASA A"));
    EXPECT_EQ(pictureOf(other, b), QByteArray("MASA B"));
}

// Each test above runs once per backend, and BackendName gives each run a readable suffix.
INSTANTIATE_TEST_SUITE_P(Backends, RecordStoreTest,
                         testing::Values(Backend::SQLite, Backend::PostgreSQL, Backend::OdbcPostgreSQL),
                         BackendName);

// The embedded database when something else holds it or it may not be written.
class StoreFailureTest : public testing::Test {
protected:
    // The default folder settings give each test the embedded SQLite database unless the test
    // writes another connection string.
    ProgramFolder folder;
    ScriptedPrompter prompter;
    ReadingForm form;
};

TEST_F(StoreFailureTest, LockedDatabaseGivesAnErrorAndLosesNothing) {
    HeardStore store(folder.settings, prompter, folder.path);
    store.openRecords();
    ASSERT_TRUE(store.isOpen());

    // A second, separately named SQLite connection opens the same file.
    QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("locker"));
    other.setDatabaseName(store.connectionSpec().databaseName);
    ASSERT_TRUE(other.open());
    // BEGIN EXCLUSIVE holds the lock until COMMIT, so the store's write cannot go through.
    ASSERT_TRUE(QSqlQuery(other).exec(QStringLiteral("BEGIN EXCLUSIVE")));

    form.setText(QStringLiteral("EDIT_ADI"), QStringLiteral("ZEYNEP"));
    // The single scripted answer is "no" to the one question the failed save asks.
    prompter.answers = {false};
    try {
        SaveAsTheDesk(store, form, prompter);
        ADD_FAILURE() << "a locked database must not report a save";
    } catch (const EException& e) {
        EXPECT_TRUE(e.text().startsWith(QStringLiteral("Kayıt yazılamadı: "))) << e.text().toStdString();
        // The text starts with the store's own prefix and then includes the driver's wording,
        // which mentions the lock.
        EXPECT_TRUE(e.text().contains(QStringLiteral("locked"))) << e.text().toStdString();
    }
    ASSERT_EQ(prompter.questions.size(), 1);
    EXPECT_TRUE(prompter.questions[0].endsWith(QStringLiteral(" Close & Open ?")));
    // The form keeps what was typed and gets no id, so the operator can save it again.
    EXPECT_EQ(form.text(QStringLiteral("EDIT_ADI")), QStringLiteral("ZEYNEP"));
    EXPECT_TRUE(form.text(QStringLiteral("EDIT_KIMLIKID")).isEmpty());

    // The lock is released and the connection removed. The handle is emptied before
    // removeDatabase, so Qt has no handle left that refers to it.
    ASSERT_TRUE(QSqlQuery(other).exec(QStringLiteral("COMMIT")));
    other.close();
    other = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("locker"));
    // The same form, saved again unchanged, now goes through.
    SaveAsTheDesk(store, form, prompter);
    EXPECT_EQ(store.recordById(store.currentId()).value(QStringLiteral("ADI")).toString(),
              QStringLiteral("ZEYNEP"));
}

TEST_F(StoreFailureTest, ReadOnlyDatabaseRefusesTheSaveClearly) {
    {
        HeardStore writer(folder.settings, prompter, folder.path);
        writer.openRecords();
        form.setText(QStringLiteral("EDIT_ADI"), QStringLiteral("ESKİ"));
        SaveAsTheDesk(writer, form, prompter);
    }
    // Mode=Read opens the same file for reading only.
    folder.setConnectionString(
        QStringLiteral("Provider=SQLite;Data Source=db/ZARODODADIVA.sqlite;Mode=Read"));
    HeardStore store(folder.settings, prompter, folder.path);
    store.openRecords();
    ASSERT_TRUE(store.isOpen());
    form.clear();
    form.setText(QStringLiteral("EDIT_ADI"), QStringLiteral("YENİ"));
    // Even with a "yes" answer, the save still throws and nothing is written.
    prompter.answers = {true};
    EXPECT_THROW(SaveAsTheDesk(store, form, prompter), EException);
    EXPECT_EQ(form.text(QStringLiteral("EDIT_ADI")), QStringLiteral("YENİ"));
    // The table still holds only the row written before, and the new name is not in it.
    QSqlQuery query = store.exec(QStringLiteral("SELECT ADI FROM KIMLIK"));
    ASSERT_TRUE(query.next());
    EXPECT_EQ(query.value(0).toString(), QStringLiteral("ESKİ"));
    EXPECT_FALSE(query.next());
}

TEST_F(StoreFailureTest, AMissingDatabaseOutsideTheProgramFolderIsReportedNotMadeAnew) {
    QTemporaryDir elsewhere;
    // The file does not exist, and neither does its "moved" folder.
    const QString gone = elsewhere.filePath(QStringLiteral("moved/ZARODODADIVA.sqlite"));
    folder.setConnectionString(QStringLiteral("Provider=SQLite;Data Source=") + gone);
    HeardStore store(folder.settings, prompter, folder.path);
    const ConnectOutcome missing = store.connectDatabase();
    EXPECT_FALSE(missing.connected());
    EXPECT_TRUE(missing.error.startsWith(QStringLiteral("Kimlik veritabanı dosyası bulunamadı: ") + gone))
        << missing.error.toStdString();
    // The store makes no folder on the way to a file outside the program folder.
    EXPECT_FALSE(QFileInfo::exists(elsewhere.filePath(QStringLiteral("moved"))));

    // Inside the program folder the first start makes it, as a new installation needs.
    prompter.errors.clear();
    // A relative data source resolves under the program folder, where a missing database is
    // created.
    folder.setConnectionString(QStringLiteral("Provider=SQLite;Data Source=db/new.sqlite"));
    HeardStore fresh(folder.settings, prompter, folder.path);
    const ConnectOutcome made = fresh.connectDatabase();
    EXPECT_TRUE(made.connected()) << made.error.toStdString();
}

TEST_F(StoreFailureTest, AccessFileIsNamedAndTheListStaysEmpty) {
    // A Jet OLEDB string, which none of the supported backends can open.
    folder.setConnectionString(
        QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;User ID=Admin;Data Source=") + folder.path +
        QStringLiteral("db\\ZARODODADIVA.MDB;Mode=Share Deny None;Jet OLEDB:Engine Type=5;"));
    HeardStore store(folder.settings, prompter, folder.path);
    RecordListModel model(store);
    store.runOneOffColumnChanges();
    store.openRecords();
    EXPECT_FALSE(store.isOpen());
    // An unopened store leaves the list empty.
    EXPECT_EQ(model.rowCount(), 0);
    ASSERT_FALSE(prompter.errors.isEmpty());
    // The error names the database file and the settings file to edit.
    EXPECT_TRUE(prompter.errors[0].contains(QStringLiteral("ZARODODADIVA.MDB")));
    EXPECT_TRUE(prompter.errors[0].contains(QStringLiteral("Vizor.Ini")));
    // The one-off change was attempted before openRecords but leaves its key at "0", so it runs
    // again on a later start.
    EXPECT_EQ(folder.read(QStringLiteral("Reserved"), QStringLiteral("Veritabani Guncellemeleri Yapildi 2")),
              QStringLiteral("0"))
        << "the one-off change waits for a database it can reach";
    form.setText(QStringLiteral("EDIT_ADI"), QStringLiteral("X"));
    // Saving with no open database throws too.
    EXPECT_THROW(SaveAsTheDesk(store, form, prompter), EException);
}

TEST_F(StoreFailureTest, FullDiskFailsTheSaveLoudlyAndLosesNothing) {
    // FullDisk works on the folder's directory; fill() and release() below decide when writes to
    // it fail.
    FullDisk disk(folder.dir.path());
    HeardStore store(folder.settings, prompter, folder.path);
    store.openRecords();
    ASSERT_TRUE(store.isOpen()) << prompter.errors.join(u'\n').toStdString();
    form.setText(QStringLiteral("EDIT_ADI"), QStringLiteral("ÖNCEKİ"));
    // The first row is written while there is still room.
    SaveAsTheDesk(store, form, prompter);
    // Without a checkpoint the next commit appends to the log; with one it starts the log afresh.
    store.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));

    form.clear();
    form.setText(QStringLiteral("EDIT_ADI"), QStringLiteral("ZEYNEP"));
    // The disk fills only after the checkpoint, so the next commit has to grow the log file and
    // fails.
    disk.fill();
    prompter.answers = {false};
    QString told;
    try {
        // If the save does not throw, the ADD_FAILURE below fails the test, and told stays empty
        // so the text check fails as well.
        SaveAsTheDesk(store, form, prompter);
        ADD_FAILURE() << "a record the disk did not take is never reported saved";
    } catch (const EException& e) {
        told = e.text();
    }
    // What was not done and which file, in Turkish, then the driver's words.
    EXPECT_TRUE(told.startsWith(QStringLiteral("Kayıt yazılamadı: ") +
                                QDir::toNativeSeparators(store.connectionSpec().dataSource)))
        << told.toStdString();
    // The disk is released before the checks, so the store can read the table again.
    disk.release();
    // No id in the form and still one row: the record that failed to write was not reported as
    // saved.
    EXPECT_TRUE(form.text(QStringLiteral("EDIT_KIMLIKID")).isEmpty());
    EXPECT_EQ(form.text(QStringLiteral("EDIT_ADI")), QStringLiteral("ZEYNEP"));
    QSqlQuery count = store.exec(QStringLiteral("SELECT COUNT(*) FROM KIMLIK"));
    ASSERT_TRUE(count.next());
    EXPECT_EQ(count.value(0).toInt(), 1);

    // Once there is room, the same form saves and its id leads to the row with the typed name.
    SaveAsTheDesk(store, form, prompter);
    EXPECT_EQ(store.recordById(form.text(QStringLiteral("EDIT_KIMLIKID")).toLongLong())
                  .value(QStringLiteral("ADI"))
                  .toString(),
              QStringLiteral("ZEYNEP"));
}

// A server address that takes the connection and then never answers: the start's steps (one-off change,
// list) wait for it once and say so once.
TEST_F(StoreFailureTest, SilentServerEndsInTheRefusedConnectionsMessage) {
    // listen() with no port picks a free one. Nothing ever reads from the accepted sockets, so the
    // client waits until its time-out.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    // A 2-second time-out keeps each attempt short.
    folder.settings.WriteSetting(kMainSettings, QStringLiteral("Kimlik Veritabani"),
                                 QStringLiteral("Bağlantı Zaman Aşımı (sn)"), QStringLiteral("2"));
    // One server reached through the native PostgreSQL provider and one through the ODBC driver.
    const QString strings[] = {
        QStringLiteral("Provider=PostgreSQL;Host=127.0.0.1;Port=%1;Database=v;User ID=u;Password=p"),
        QStringLiteral("Driver={PostgreSQL Unicode};Server=127.0.0.1;Port=%1;Database=v;Uid=u;Pwd=p;"),
    };
    for (const QString& text : strings) {
        prompter.errors.clear();
        folder.setConnectionString(text.arg(silent.serverPort()));
        HeardStore store(folder.settings, prompter, folder.path);
        // Both start steps try to connect, yet only one error may come out of them.
        store.runOneOffColumnChanges();
        store.openRecords();
        EXPECT_FALSE(store.isOpen());
        ASSERT_EQ(prompter.errors.size(), 1) << text.toStdString();
        EXPECT_TRUE(
            prompter.errors[0].startsWith(QStringLiteral("Kimlik veritabanı sunucusuna bağlanılamadı: ")))
            << prompter.errors[0].toStdString();
        // The error names the host it tried.
        EXPECT_TRUE(prompter.errors[0].contains(QStringLiteral("127.0.0.1")))
            << prompter.errors[0].toStdString();
    }
}

TEST_F(StoreFailureTest, AMegabyteConnectionStringIsRefusedAndQuotedShort) {
    // The host alone is 1 << 20 = 1,048,576 characters, and the password comes before it.
    folder.setConnectionString(QStringLiteral("Provider=PostgreSQL;Password=Gizli123;Host=") +
                               QString(1 << 20, u'x'));
    HeardStore store(folder.settings, prompter, folder.path);
    const ConnectOutcome outcome = store.connectDatabase();
    EXPECT_FALSE(outcome.connected());
    // Only the first 300 characters go into the failure output, so a failing run does not print
    // the whole string.
    EXPECT_TRUE(outcome.error.startsWith(QStringLiteral("Kimlik veritabanı bağlantı cümlesi çok uzun")))
        << outcome.error.left(300).toStdString();
    // The error quotes the string shortened, under 600 characters, and without the password.
    EXPECT_LT(outcome.error.size(), 600);
    EXPECT_FALSE(outcome.error.contains(QStringLiteral("Gizli123")));
}

TEST_F(StoreFailureTest, PasswordsNeverReachAMessage) {
    // One string per way a connection can fail: an unknown provider, SQLite without a file, an
    // unreachable PostgreSQL socket, and the ODBC form of the same.
    const QString strings[] = {
        QStringLiteral("Provider=Whatever;Data Source=x;Password=Gizli123"),
        QStringLiteral("Provider=SQLite;Password=Gizli123"), // no file: never a throw-away in-memory database
        QStringLiteral("Provider=PostgreSQL;Host=/nonexistent-socket-dir;Port=5432;Database=v;User "
                       "ID=u;Password=Gizli123"),
        QStringLiteral(
            "Driver={PostgreSQL Unicode};Server=/nonexistent-socket-dir;Database=v;Uid=u;Pwd=Gizli123;"),
    };
    for (const QString& text : strings) {
        prompter.errors.clear();
        folder.setConnectionString(text);
        HeardStore store(folder.settings, prompter, folder.path);
        const ConnectOutcome outcome = store.connectDatabase();
        EXPECT_FALSE(outcome.connected());
        // Each string must produce some error, and that error must not contain the password value.
        ASSERT_FALSE(outcome.error.isEmpty()) << text.toStdString();
        EXPECT_FALSE(outcome.error.contains(QStringLiteral("Gizli123"))) << outcome.error.toStdString();
    }
}

} // namespace

int main(int argc, char** argv) {
    // The application object is created before any test runs, because Qt's SQL drivers and
    // QTcpServer need one.
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
