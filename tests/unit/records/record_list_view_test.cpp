/*
 * Widget tests for the record list view and the commands behind it, plus one test of a program
 * folder copied to another place. The fixture builds RecordCommands over a temporary program
 * folder, a reading form and image slots. It creates the list view in a 900×400 window, runs the
 * column changes, the start-up backup and the record opening, then waits until the window is
 * shown. Tests save records through the form, then drive the table with mouse and keys, type into
 * the filter row, use the popup menu, check row colours, and move an injected clock past midnight.
 * The audit trail window and its CSV export are checked too. Assertions read the form, the image
 * slots, the model and the prompter's collected statuses and questions.
 */
#include "core/date_rules.h"
#include "core/image_slots.h"
#include "core/reading_form.h"
#include "records/record_commands.h"
#include "records_test_support.h"
#include "session/service_outcomes.h"
#include "ui/audit_trail_window.h"
#include "ui/filter_header.h"
#include "ui/record_list_view.h"

#include <QApplication>
#include <QDateEdit>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class RecordListViewTest : public testing::Test {
protected:
    void SetUp() override {
        // The commands are built first because the view is created for them and takes them as its
        // source.
        commands = std::make_unique<RecordCommands>(folder.settings, form, images, folder.path);
        // The scripted prompter collects the commands' notices, so tests can assert on statuses,
        // questions and errors.
        ShowRecordNotices(*commands, prompter);
        // A fixed scanner name and resolution make the status text predictable. It begins with
        // "Seçili Tarayıcı : Tarayıcı X Çözünürlük : 300".
        commands->setScannerInfo([] { return QStringLiteral("Tarayıcı X"); }, [] { return 300.0; });
        window.resize(900, 400);
        view = RecordListView::createFor(*commands, prompter, &window);
        view->resize(window.size());
        commands->runOneOffColumnChanges();
        RunBackupAtStart(commands->backup(), prompter);
        commands->openRecords();
        window.show();
        // Clicks and visualRect need a shown, laid-out window, so SetUp waits until it is exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // The form is cleared through the commands before each save, so a new record is written rather
    // than the previous one updated. The birth date is always 01.02.1990, and empty front or back
    // paths mean no picture. The result is the id the save wrote back into EDIT_KIMLIKID.
    qint64 saveRecord(const QString& name, const QString& surname, const QString& front = {},
                      const QString& back = {}) {
        commands->clearReadingForm();
        form.setText(QStringLiteral("EDIT_ADI"), name);
        form.setText(QStringLiteral("EDIT_SOYADI"), surname);
        form.setText(QStringLiteral("EDIT_DOGUMTARIHI"), QStringLiteral("01.02.1990"));
        form.setText(QStringLiteral("EDIT_ONYUZ"), front);
        form.setText(QStringLiteral("EDIT_ARKAYUZ"), back);
        SaveFormRecord(commands->store(), form);
        return form.text(QStringLiteral("EDIT_KIMLIKID")).toLongLong();
    }
    // Writes a 40×25 picture in one colour into the program folder, with the format taken from the
    // name's extension. Tests compare pixel (1, 1) with the colour.
    QString image(const QString& name, Qt::GlobalColor colour) const {
        QImage picture(40, 25, QImage::Format_RGB32);
        picture.fill(colour);
        const QString path = folder.path + name;
        picture.save(path);
        return path;
    }
    // Gives the first column's cell of the row in viewport coordinates, the space that mouse
    // events on the viewport use.
    QRect cellRect(int row) const {
        QTableView* table = view->table();
        return table->visualRect(table->model()->index(row, 0));
    }

    ProgramFolder folder;
    ScriptedPrompter prompter;
    ReadingForm form;
    ImageSlots images;
    QWidget window;
    std::unique_ptr<RecordCommands> commands;
    RecordListView* view = nullptr;
};

// Rows are listed in save order here, so row 0 is the first record. The footer counts the listed
// rows.
TEST_F(RecordListViewTest, DoubleClickShowsTheRowAndKaydetUpdatesIt) {
    const QString front = image(QStringLiteral("on.png"), Qt::red);
    const QString back = image(QStringLiteral("arka.png"), Qt::blue);
    const qint64 first = saveRecord(QStringLiteral("AYŞE"), QStringLiteral("YILMAZ"), front, back);
    const qint64 second = saveRecord(QStringLiteral("MEHMET"), QStringLiteral("KAYA"));
    ASSERT_EQ(commands->model().rowCount(), 2);
    EXPECT_EQ(view->findChild<QLabel*>(QStringLiteral("DBGxFooter"))->text(),
              QStringLiteral("Kayıt sayısı: 2"));

    // Clearing the form empties EDIT_KIMLIKID, so the double click below is the only thing that
    // can fill it again.
    commands->clearReadingForm();
    EXPECT_TRUE(form.text(QStringLiteral("EDIT_KIMLIKID")).isEmpty());
    // VIZOR_SCREENSHOT_DIR=docs/screenshots keeps a picture of the list for the user guide.
    if (const QByteArray dir = qgetenv("VIZOR_SCREENSHOT_DIR"); !dir.isEmpty()) {
        commands->setColourNotTransferred(true);
        view->grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/record_list.png"));
        commands->setColourNotTransferred(false);
    }
    // A double click is a press followed by a double-click event on the pressed row.
    QTest::mouseClick(view->table()->viewport(), Qt::LeftButton, {}, cellRect(0).center());
    // After the double click, the form and both image slots must show row 0's record, with the red
    // front and the blue back.
    QTest::mouseDClick(view->table()->viewport(), Qt::LeftButton, {}, cellRect(0).center());
    EXPECT_EQ(form.text(QStringLiteral("EDIT_KIMLIKID")), QString::number(first));
    EXPECT_EQ(form.text(QStringLiteral("EDIT_ADI")), QStringLiteral("AYŞE"));
    EXPECT_EQ(form.text(QStringLiteral("EDIT_DOGUMTARIHI")), QStringLiteral("01.02.1990"));
    EXPECT_EQ(images.image(ImageSlot::Front).pixelColor(1, 1), QColor(Qt::red));
    EXPECT_EQ(images.image(ImageSlot::Back).pixelColor(1, 1), QColor(Qt::blue));

    // The form still carries the first record's id, so this save updates that record. The total
    // stays 2 and the second record keeps MEHMET.
    form.setText(QStringLiteral("EDIT_ADI"), QStringLiteral("AYŞE NUR"));
    SaveFormRecord(commands->store(), form);
    EXPECT_EQ(commands->model().totalCount(), 2);
    EXPECT_EQ(commands->store().recordById(first).value(QStringLiteral("ADI")).toString(),
              QStringLiteral("AYŞE NUR"));
    EXPECT_EQ(commands->store().recordById(second).value(QStringLiteral("ADI")).toString(),
              QStringLiteral("MEHMET"));

    // A front image that was moved away leaves its view empty; the rest is still shown.
    QFile::remove(front);
    // With the front file removed, showing the record again leaves only the front slot empty. The
    // rest is still shown, and the missing path is reported as a status rather than an error.
    commands->showRecord();
    EXPECT_TRUE(images.isEmpty(ImageSlot::Front));
    EXPECT_FALSE(images.isEmpty(ImageSlot::Back));
    EXPECT_EQ(form.text(QStringLiteral("EDIT_SOYADI")), QStringLiteral("YILMAZ"));
    EXPECT_TRUE(prompter.errors.isEmpty());
    EXPECT_EQ(prompter.statuses.last(),
              QStringLiteral("Kaydın resmi bulunamadı: ") + QDir::toNativeSeparators(front));
}

// The program folder copied to another disk (a restore): its pictures come along, a picture kept outside
// it and an older row's absolute path are still read, and every reader of a row gets today's full path.
TEST(MovedProgramFolder, KeepsThePicturesInsideIt) {
    // The back picture lives in a temporary folder outside any program folder and must still be
    // readable after the move.
    QTemporaryDir outside;
    const QString outsidePicture = outside.path() + QStringLiteral("/arka.png");
    QImage back(30, 20, QImage::Format_RGB32);
    back.fill(Qt::blue);
    ASSERT_TRUE(back.save(outsidePicture));
    ScriptedPrompter prompter;
    ReadingForm form;
    ImageSlots images;
    QTemporaryDir restored;
    qint64 id = 0;
    qint64 older = 0;
    {
        // The inner block holds the first folder and its commands, so they are gone before the
        // copy is opened from its new place.
        ProgramFolder first;
        RecordCommands commands(first.settings, form, images, first.path);
        ShowRecordNotices(commands, prompter);
        commands.runOneOffColumnChanges();
        commands.openRecords();
        ASSERT_TRUE(QDir(first.path).mkpath(QStringLiteral("Archive/2026")));
        QImage front(30, 20, QImage::Format_RGB32);
        front.fill(Qt::red);
        ASSERT_TRUE(front.save(first.path + QStringLiteral("Archive/2026/kimlik1.png")));
        form.setText(QStringLiteral("EDIT_ADI"), QStringLiteral("AYŞE"));
        form.setText(QStringLiteral("EDIT_ONYUZ"), first.path + QStringLiteral("Archive/2026/kimlik1.png"));
        form.setText(QStringLiteral("EDIT_ARKAYUZ"), outsidePicture);
        SaveFormRecord(commands.store(), form);
        id = commands.store().currentId();
        QSqlQuery stored =
            commands.store().exec(QStringLiteral("SELECT ONYUZ, ARKAYUZ FROM KIMLIK WHERE KIMLIKID=?"), {id});
        ASSERT_TRUE(stored.next());
        // A picture inside the program folder is stored relative to it, while the outside picture
        // keeps its absolute path.
        EXPECT_EQ(stored.value(0).toString(), QStringLiteral("Archive/2026/kimlik1.png"));
        EXPECT_EQ(stored.value(1).toString(), outsidePicture);
        // A row from before: its absolute path is where the picture still is.
        commands.clearReadingForm();
        form.setText(QStringLiteral("EDIT_ADI"), QStringLiteral("ESKİ"));
        SaveFormRecord(commands.store(), form);
        older = commands.store().currentId();
        // The older row gets an absolute front path by direct update, as a row written before
        // relative paths were stored.
        commands.store().exec(QStringLiteral("UPDATE KIMLIK SET ONYUZ=? WHERE KIMLIKID=?"),
                              {outsidePicture, older});
        // The database is disconnected before the folder is copied. Copying first.path plus "."
        // with cp -a puts the folder's contents into restored, not a nested folder.
        commands.store().disconnectDatabase();
        ASSERT_EQ(QProcess::execute(QStringLiteral("cp"),
                                    {QStringLiteral("-a"), first.path + u'.', restored.path()}),
                  0);
    }
    // A separator is appended because paths are built by plain concatenation onto the program
    // folder.
    const QString movedPath = restored.path() + QDir::separator();
    Settings settings(movedPath);
    RecordCommands moved(settings, form, images, movedPath);
    ShowRecordNotices(moved, prompter);
    moved.openRecords();
    // Reading the row by id already yields the relative front path joined onto the moved folder,
    // not the stored relative text.
    const QSqlRecord row = moved.store().recordById(id);
    EXPECT_EQ(row.value(QStringLiteral("ONYUZ")).toString(),
              movedPath + QStringLiteral("Archive/2026/kimlik1.png"));
    EXPECT_EQ(row.value(QStringLiteral("ARKAYUZ")).toString(), outsidePicture);
    moved.store().setCurrentId(id);
    moved.showRecord();
    EXPECT_EQ(form.text(QStringLiteral("EDIT_ONYUZ")),
              movedPath + QStringLiteral("Archive/2026/kimlik1.png"));
    EXPECT_EQ(images.image(ImageSlot::Front).pixelColor(1, 1), QColor(Qt::red));
    EXPECT_EQ(images.image(ImageSlot::Back).pixelColor(1, 1), QColor(Qt::blue));
    // The older row's absolute front path points at the blue outside picture. It loads, and no
    // "not found" status is reported.
    moved.store().setCurrentId(older);
    moved.showRecord();
    EXPECT_EQ(images.image(ImageSlot::Front).pixelColor(1, 1), QColor(Qt::blue));
    EXPECT_FALSE(prompter.statuses.join(u'\n').contains(QStringLiteral("bulunamadı")));
}

TEST_F(RecordListViewTest, ArrowKeysShowEachRecordInTurn) {
    saveRecord(QStringLiteral("BİR"), QStringLiteral("A"));
    saveRecord(QStringLiteral("İKİ"), QStringLiteral("B"));
    saveRecord(QStringLiteral("ÜÇ"), QStringLiteral("C"));
    // The click selects row 0. Each Down key then moves the selection, and the form follows with
    // the next record's name.
    QTest::mouseClick(view->table()->viewport(), Qt::LeftButton, {}, cellRect(0).center());
    QTest::keyClick(view->table(), Qt::Key_Down);
    EXPECT_EQ(form.text(QStringLiteral("EDIT_ADI")), QStringLiteral("İKİ"));
    QTest::keyClick(view->table(), Qt::Key_Down);
    EXPECT_EQ(form.text(QStringLiteral("EDIT_ADI")), QStringLiteral("ÜÇ"));
}

// The expiry note is the shown record's: it comes with an expired document and goes as the list moves on.
TEST_F(RecordListViewTest, TheExpiryNoteFollowsTheShownRecord) {
    const qint64 expired = saveRecord(QStringLiteral("ANNA"), QStringLiteral("ERIKSSON"));
    // The form still holds ANNA's id, so this second save adds an expiry in 2012 to the same
    // record. The same holds for AYŞE below with a date three years ahead.
    form.setText(QStringLiteral("EDIT_PASS_EXPIRE"), QStringLiteral("15.04.2012"));
    SaveFormRecord(commands->store(), form);
    const qint64 valid = saveRecord(QStringLiteral("AYŞE"), QStringLiteral("YILDIZ"));
    form.setText(QStringLiteral("EDIT_PASS_EXPIRE"), ShortDateText(QDate::currentDate().addYears(3)));
    SaveFormRecord(commands->store(), form);
    commands->store().setCurrentId(expired);
    commands->showRecord();
    ASSERT_EQ(form.text(QStringLiteral("EDIT_SOYADI")), QStringLiteral("ERIKSSON"));
    // The expiry note ends the status of the record with the expired document and is gone once the
    // valid record is shown. The status then starts with the scanner text again.
    EXPECT_TRUE(prompter.statuses.last().endsWith(QStringLiteral("Belgenin süresi dolmuş")));
    commands->store().setCurrentId(valid);
    commands->showRecord();
    ASSERT_EQ(form.text(QStringLiteral("EDIT_SOYADI")), QStringLiteral("YILDIZ"));
    EXPECT_FALSE(prompter.statuses.last().contains(QStringLiteral("süresi dolmuş")));
    EXPECT_TRUE(prompter.statuses.last().startsWith(QStringLiteral("Seçili Tarayıcı : Tarayıcı X")));
}

TEST_F(RecordListViewTest, StartsWithTodaysRowsAndFiltersAsTheOperatorTypes) {
    saveRecord(QStringLiteral("DÜN"), QStringLiteral("YILDIZ"));
    saveRecord(QStringLiteral("BUGÜN"), QStringLiteral("YILMAZ"));
    saveRecord(QStringLiteral("BUGÜN"), QStringLiteral("IŞIK"));
    // Moving DÜN's TARIH to yesterday leaves 3 records with 2 of them dated today. The status
    // reports both as "Kayıt Sayısı:3 Listelenen :2".
    commands->store().exec(QStringLiteral("UPDATE KIMLIK SET TARIH=? WHERE ADI=?"),
                           {QDateTime(QDate::currentDate().addDays(-1), QTime(0, 0)), QStringLiteral("DÜN")});
    commands->filterToToday();
    commands->clearReadingForm();
    EXPECT_EQ(prompter.statuses.last(),
              QStringLiteral("Seçili Tarayıcı : Tarayıcı X Çözünürlük : 300 Kayıt Sayısı:3 Listelenen :2"));
    auto* todayFilter = view->findChild<QLineEdit*>(QStringLiteral("Filter_TARIH"));
    ASSERT_NE(todayFilter, nullptr);
    EXPECT_EQ(todayFilter->text(), QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    EXPECT_EQ(todayFilter->placeholderText(), QStringLiteral("Arama yapmak için buraya yazınız"));

    auto* surname = view->findChild<QLineEdit*>(QStringLiteral("Filter_SOYADI"));
    ASSERT_NE(surname, nullptr);
    // Typing "y" into the surname filter leaves only YILMAZ among today's rows. IŞIK has no Y and
    // YILDIZ is yesterday's.
    QTest::keyClicks(surname, QStringLiteral("y"));
    EXPECT_EQ(commands->model().filteredCount(), 1);
    surname->insert(QStringLiteral("ıl")); // typed on a Turkish keyboard
    EXPECT_EQ(commands->model().filteredCount(), 1);
    EXPECT_TRUE(prompter.statuses.last().endsWith(QStringLiteral(" Listelenen :1")));
    EXPECT_EQ(view->findChild<QLabel*>(QStringLiteral("DBGxFooter"))->text(),
              QStringLiteral("Kayıt sayısı: 1"));
    // Clearing only the day filter keeps "yıl" on the surname, which now admits YILDIZ too, for 2
    // rows.
    todayFilter->clear();
    EXPECT_EQ(commands->model().filteredCount(), 2) << "YILDIZ and YILMAZ";
}

TEST_F(RecordListViewTest, YesNoColumnsFilterByTurkishWords) {
    saveRecord(QStringLiteral("KALAN"), QStringLiteral("A"));
    saveRecord(QStringLiteral("SİLİNEN"), QStringLiteral("B"));
    // The deleted flag is written through the dialect's own boolean value, so the update works on
    // any backend. Deleted rows must be shown for the filter to see SİLİNEN at all.
    commands->store().exec(QStringLiteral("UPDATE KIMLIK SET SILINDI=? WHERE ADI=?"),
                           {commands->store().dialect().boolValue(true), QStringLiteral("SİLİNEN")});
    commands->setShowDeleted(true);
    auto* deleted = view->findChild<QLineEdit*>(QStringLiteral("Filter_SILINDI"));
    ASSERT_NE(deleted, nullptr);
    // "Hayır" in either case and "0" all select the one row not deleted. "Evet" selects the one
    // deleted row.
    for (const char* no : {"Hayır", "hayır", "0"}) {
        deleted->setText(QString::fromUtf8(no));
        EXPECT_EQ(commands->model().filteredCount(), 1) << no;
    }
    deleted->setText(QStringLiteral("Evet"));
    EXPECT_EQ(commands->model().filteredCount(), 1);
}

TEST_F(RecordListViewTest, ColumnsMenusAndColours) {
    // The model is held by reference, so later counts and colours read the live model.
    const auto& model = commands->model();
    EXPECT_TRUE(view->isColumnVisible(QStringLiteral("ADI")));
    EXPECT_FALSE(view->isColumnVisible(QStringLiteral("SERI")));
    EXPECT_EQ(model.headerData(model.columnOf(QStringLiteral("DOGUMTARIHI")), Qt::Horizontal).toString(),
              QStringLiteral("D. Tarihi"));
    view->setColumnVisible(QStringLiteral("SERI"), true);
    EXPECT_TRUE(view->isColumnVisible(QStringLiteral("SERI")));
    // The visible columns share the list's width.
    int used = 0;
    for (int i = 0; i < model.columnCount(); ++i) {
        used += view->table()->isColumnHidden(i) ? 0 : view->table()->columnWidth(i);
    }
    EXPECT_EQ(used, view->table()->viewport()->width());

    QStringList texts;
    for (QAction* action : view->popupMenu()->actions()) {
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    EXPECT_EQ(texts, (QStringList{QStringLiteral("Kaydı Göster"), QStringLiteral("-"),
                                  QStringLiteral("Kaydı Sil / Geri Al"), QStringLiteral("-"),
                                  QStringLiteral("Listeyi Yenile")}));

    const qint64 id = saveRecord(QStringLiteral("ALİ"), QStringLiteral("VELİ"));
    // With colouring of not-transferred rows on, the fresh record is shown yellow.
    commands->setColourNotTransferred(true);
    EXPECT_EQ(model.data(model.index(0, 0), Qt::BackgroundRole).value<QColor>(), QColor(Qt::yellow));
    commands->setShowDeleted(true);
    // The prompter will answer yes once. Action 2 of the menu is the delete or restore entry, and
    // the question must name the record's id.
    prompter.answers = {true};
    view->popupMenu()->actions().at(2)->trigger();
    EXPECT_TRUE(
        prompter.questions.last().contains(QStringLiteral("%1ID Nolu Kimlik Kaydını  Silmek ").arg(id)));
    ASSERT_EQ(model.rowCount(), 1);
    // The deleted row is red, so the deleted colour takes precedence over the yellow. Hiding
    // deleted rows then empties the list.
    EXPECT_EQ(model.data(model.index(0, 0), Qt::BackgroundRole).value<QColor>(), QColor(Qt::red))
        << "deleted wins over not transferred";
    commands->setShowDeleted(false);
    EXPECT_EQ(model.rowCount(), 0);
}

// A window left open over midnight: the day filter the program set moves to the new day (on the timer, after
// a wake too) with the other filters and the chosen record; a day the operator typed stays.
TEST_F(RecordListViewTest, TodaysFilterFollowsTheClockOverMidnight) {
    // Worked through: records are dated 15, 16, 17, 17 and 19 December. Moving from 16 to 17 lists
    // the two rows of the 17th. A wake on the 19th lists its one row. A typed 15.12.2026 stays and
    // lists that day's single row.
    const QDate evening(2026, 12, 16);
    struct Case {
        const char* what;
        QString operatorDay; // typed into the filter row before midnight; empty: the program's "today"
        QDate clockAfter;
        QDate listedDay;
    };
    const Case cases[] = {
        {"midnight", {}, evening.addDays(1), evening.addDays(1)},
        {"wake after three days", {}, evening.addDays(3), evening.addDays(3)},
        {"operator's day", QStringLiteral("15.12.2026"), evening.addDays(1), QDate(2026, 12, 15)},
    };
    const QDate days[] = {QDate(2026, 12, 15), evening, evening.addDays(1), evening.addDays(1),
                          evening.addDays(3)};
    for (const QDate& day : days) {
        saveRecord(QStringLiteral("MİSAFİR"), QStringLiteral("YILMAZ"));
        // Each saved record's TARIH is moved to 00:09 on its day, by the id the save left in the
        // form.
        commands->store().exec(QStringLiteral("UPDATE KIMLIK SET TARIH=? WHERE KIMLIKID=?"),
                               {QDateTime(day, QTime(0, 9)), form.text(QStringLiteral("EDIT_KIMLIKID"))});
    }
    // BAŞKA keeps its real save date, so the December day filters leave it out of the counts. Its
    // id is what must stay selected throughout.
    saveRecord(QStringLiteral("BAŞKA"), QStringLiteral("KAYA"));
    const qint64 chosen = commands->store().currentId();
    auto* dateFilter = view->findChild<QLineEdit*>(QStringLiteral("Filter_TARIH"));
    auto* surname = view->findChild<QLineEdit*>(QStringLiteral("Filter_SOYADI"));
    ASSERT_NE(dateFilter, nullptr);
    ASSERT_NE(surname, nullptr);
    QDate clock;
    // The lambda captures clock by reference, so assigning clock below moves the program's date
    // without waiting for midnight.
    commands->setClock([&clock] { return clock; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clock = evening;
        // Each case starts at the evening, with the program's day filter at 16.12.2026 and "Y"
        // typed into the surname.
        commands->filterToToday();
        QTest::keyClicks(surname, QStringLiteral("Y"));
        if (!c.operatorDay.isEmpty()) {
            // Selecting all first makes the typed day replace the program's day rather than append
            // to it.
            dateFilter->selectAll();
            QTest::keyClicks(dateFilter, c.operatorDay);
        }
        // Following today on an unchanged clock must leave the filter as it is, whether it was set
        // by the program or typed.
        commands->followToday();
        EXPECT_EQ(dateFilter->text(), c.operatorDay.isEmpty() ? QStringLiteral("16.12.2026") : c.operatorDay);
        clock = c.clockAfter;
        commands->followToday();
        const QString listed = c.listedDay.toString(QStringLiteral("dd.MM.yyyy"));
        EXPECT_EQ(dateFilter->text(), listed);
        EXPECT_EQ(commands->model().columnFilter(QStringLiteral("TARIH")), listed);
        EXPECT_EQ(commands->model().columnFilter(QStringLiteral("SOYADI")), QStringLiteral("Y"));
        EXPECT_EQ(commands->model().filteredCount(), c.listedDay == evening.addDays(1) ? 2 : 1);
        EXPECT_EQ(commands->store().currentId(), chosen);
        // The surname filter is cleared so the next case types a single "Y" again.
        surname->clear();
    }
}

TEST_F(RecordListViewTest, TheAuditTrailWindowListsTheChosenDaysAndExportsThem) {
    const qint64 id = saveRecord(QStringLiteral("AYŞE"), QStringLiteral("KAYA"));
    // Showing the record adds a view action after the save, so the trail holds two rows for today,
    // newest first.
    commands->showRecord();
    AuditTrailWindow window(commands->store());
    window.list();
    ASSERT_EQ(window.table()->rowCount(), 2);
    EXPECT_EQ(window.table()->item(0, 3)->text(), QStringLiteral("Görüntüleme")) << "newest first";
    EXPECT_EQ(window.table()->item(1, 3)->text(), QStringLiteral("Kaydetme"));
    EXPECT_EQ(window.table()->item(1, 4)->text(), QString::number(id));
    // Every column, the last one too, stays inside the window's width.
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QHeaderView* header = window.table()->horizontalHeader();
    // The last column's right edge must not pass the viewport's width, so it is fully visible
    // without scrolling.
    EXPECT_LE(header->sectionViewportPosition(4) + header->sectionSize(4),
              window.table()->viewport()->width());
    if (const QByteArray dir = qgetenv("VIZOR_SCREENSHOT_DIR"); !dir.isEmpty()) {
        window.grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/audit-trail.png"));
    }
    window.hide();

    // A range of tomorrow only contains no actions, so the table is empty.
    window.fromDate()->setDate(QDate::currentDate().addDays(1));
    window.toDate()->setDate(QDate::currentDate().addDays(1));
    window.list();
    EXPECT_EQ(window.table()->rowCount(), 0);

    window.fromDate()->setDate(QDate::currentDate());
    window.toDate()->setDate(QDate::currentDate());
    const QString path = folder.path + QStringLiteral("islemler.csv");
    // The export covers today again. It starts with the UTF-8 byte order mark and uses CRLF line
    // ends and semicolons. Expected are 3 lines: the header, then the view, then the older save,
    // which comes last.
    window.exportCsv(path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF")) << "a spreadsheet reads the Turkish letters as UTF-8";
    const QStringList lines = QString::fromUtf8(bytes).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("Zaman;Kullanıcı;Bilgisayar;İşlem;Kayıt No"));
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral(";Kaydetme;") + QString::number(id)))
        << lines[2].toStdString();
}

} // namespace

int main(int argc, char** argv) {
    // A QApplication, not a core one, is needed because these tests create and show widgets.
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
