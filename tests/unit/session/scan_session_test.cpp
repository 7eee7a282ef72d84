#include "config/app_settings.h"
#include "config/ini_file.h"
#include "config/settings.h"
#include "core/desk_state.h"
#include "core/eexception.h"
#include "core/image_slots.h"
#include "core/prompter.h"
#include "core/reading_form.h"
#include "ocr/recognize_page.h"
#include "ocr/time_limited_work.h"
#include "reading/card_templates.h"
#include "reading/definition_checks.h"
#include "records/record_store.h"
#include "session/reading_desk.h"
#include "session/reading_pipeline.h"
#include "session/scan_screen.h"
#include "session/scan_session.h"
#include "support/temp_home.h"
#include "transfer/record_transfer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <cmath>
#include <condition_variable>
#include <gtest/gtest.h>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace {

// Everything around the scan session, without a window, a scanner or an engine: what it was asked
// is counted, the "record" is saved by counting.
class Surroundings : public Prompter, public ScanScreen, public RecordTransfer {
public:
    explicit Surroundings(ImageSlots& slots, ReadingForm& form) : slots_(slots), form_(form) {}

    void ShowStatus(const QString& text) override { statuses << text; }
    bool Confirm(const QString&) override { return false; }
    void ShowMessage(const QString&) override {}
    void ShowError(const QString& text) override { errors << text; }

    // The engine's part: the scripted page.
    Recognition recognition() {
        Recognition engine;
        engine.page = [this](const QString&, Words& words, RecognitionSink& sink) {
            QString text;
            const PagePose pose = recognize ? recognize(words, text) : PagePose{};
            sink.SetPlainText(text);
            return pose;
        };
        engine.area = [](const QString&) { return QString(); };
        return engine;
    }
    // The records' part: a save is counted by the record's document type, or refused; the rows are
    // kept by number, a record with a number updates its row.
    RecordKeeping records() {
        return {[this](const GuestRecord& record, AuditAction action) {
                    SaveOutcome outcome;
                    if (!saveFails.isEmpty()) {
                        outcome.failure = SaveOutcome::Failure::WriteFailed;
                        outcome.error = saveFails;
                        return outcome;
                    }
                    saved << record.text(QStringLiteral("BELGETIPI"));
                    actions.push_back(action);
                    outcome.id = record.id() > 0 ? record.id() : ++lastId;
                    rows[outcome.id] = record;
                    rows[outcome.id].setId(outcome.id);
                    return outcome;
                },
                [this] {
                    ++clears;
                    form_.clear();
                },
                {},
                [this](qint64 id) { return rows.contains(id) ? std::optional(rows.at(id)) : std::nullopt; }};
    }

    bool AcquireFromScanner() override {
        ++scans;
        if (duringScan) {
            std::exchange(duringScan, {})();
        }
        slots_.setImage(ImageSlot::Work, QImage(40, 30, QImage::Format_RGB32));
        return true;
    }
    std::optional<QString> ChoosePicture() override { return std::nullopt; }
    void BringToFront() override {}
    void Minimise() override { ++minimised; }
    TransferOutcome TransferRecord() override {
        ++transfers;
        return {};
    }
    TransferOutcome TransferSavedRecord(qint64 id) override {
        ++transfers;
        sentNames << rows.at(id).text(QStringLiteral("ADI"));
        return {true, QStringLiteral("gönderildi."), {}};
    }

    QStringList errors;
    QStringList statuses;
    QStringList saved;
    int clears = 0;
    int scans = 0;
    int minimised = 0;
    int transfers = 0;
    std::map<qint64, GuestRecord> rows;
    qint64 lastId = 0;
    std::vector<AuditAction> actions;
    QStringList sentNames;
    std::function<void()> duringScan;
    // The error the next saves raise; empty: they succeed.
    QString saveFails;
    // The engine's part; none: a page without a word.
    std::function<PagePose(Words&, QString&)> recognize;

private:
    ImageSlots& slots_;
    ReadingForm& form_;
};

class ScanSessionTest : public testing::Test {
protected:
    ScanSessionTest() {
        values.archiveFolder = home.file(QStringLiteral("Archive/"));
        QDir().mkpath(values.archiveFolder);
        desk = BuildReadingDesk(ReadingDeskParts{
            form, slots, settings, values, state, templates, around.recognition(), around.records(),
            ReadingPrompts{[this](const QString& text) { around.ShowStatus(text); },
                           [this](const QStringList&) { return documentType; }},
            around, around, around});
        session().setSaveOnly(true);
        QObject::connect(&session(), &ScanSession::stateChanged, [this](AppState s) { states.push_back(s); });
    }
    ScanSession& session() { return *desk->session; }
    // A white picture file to read, read to the end with saving on; empty when it could not be written.
    QString blankPageToRead() {
        values.lastOcrImage = home.file(QStringLiteral("temp/LastOCRImage"));
        QDir().mkpath(home.file(QStringLiteral("temp")));
        const QString picture = home.file(QStringLiteral("sayfa.png"));
        QImage page(80, 50, QImage::Format_RGB32);
        page.fill(Qt::white);
        session().setSaveOnly(false);
        return page.save(picture) ? picture : QString();
    }

    TempHome home;
    Settings settings{home.path()};
    AppSettings values;
    DeskState state;
    CardTemplates templates = BuildCardTemplates();
    ReadingForm form;
    ImageSlots slots;
    Surroundings around{slots, form};
    std::unique_ptr<ReadingDesk> desk;
    std::vector<AppState> states;
    // The operator's answer to the document-type question; none: "Vazgeç".
    std::optional<QString> documentType;
};

TEST_F(ScanSessionTest, StoringOnlyKeepsThePageOnTheOpenSideAndFollowsTheStates) {
    session().requestScan(QString());
    EXPECT_EQ(around.scans, 1);
    EXPECT_EQ(around.clears, 1) << "a front side starts a new record";
    EXPECT_EQ(around.saved, QStringList{QStringLiteral("Sadece Kaydet !")});
    EXPECT_TRUE(form.text(QStringLiteral("EDIT_ONYUZ")).startsWith(values.archiveFolder));
    EXPECT_FALSE(slots.isEmpty(ImageSlot::Front));
    EXPECT_EQ(states, (std::vector<AppState>{AppState::Scanning, AppState::Saving, AppState::Ready}));

    form.setText(QStringLiteral("EDIT_ADI"), QStringLiteral("AYŞE"));
    form.setActiveSide(FormSide::Back);
    session().requestScan(QString());
    EXPECT_EQ(around.clears, 1) << "a back side joins the form on screen";
    EXPECT_EQ(form.text(QStringLiteral("EDIT_ADI")), QStringLiteral("AYŞE"));
    EXPECT_FALSE(form.text(QStringLiteral("EDIT_ARKAYUZ")).isEmpty());
    EXPECT_FALSE(slots.isEmpty(ImageSlot::Back));
}

TEST_F(ScanSessionTest, AMissingPictureIsAnErrorAndACancelledChooserNothing) {
    QString reported;
    session().requestScan(home.file(QStringLiteral("yok.png")),
                          [&](const QString& error) { reported = error; });
    EXPECT_TRUE(reported.contains(home.file(QStringLiteral("yok.png"))));
    EXPECT_EQ(around.errors, QStringList{reported});
    EXPECT_TRUE(around.saved.isEmpty());

    session().setPictureFromFile(true);
    session().requestScan(QString(), [&](const QString& error) { reported = error; });
    EXPECT_TRUE(reported.isEmpty());
    EXPECT_TRUE(around.saved.isEmpty());
    EXPECT_EQ(around.scans, 0);
    EXPECT_EQ(session().state(), AppState::Ready);
}

// A request made while a scan runs (a hotkey or a second start from inside a dialog's event loop)
// waits for it; the hotkey hands listed document types on once and minimises.
TEST_F(ScanSessionTest, RequestsDuringAScanWaitAndTheHotkeyHandsListedTypesOn) {
    values.autoTransferTypes = QStringLiteral("PASAPORT,Sadece Kaydet !");
    QStringList order;
    QObject::connect(&session(), &ScanSession::scanCommandStarted, [&] { order << QStringLiteral("start"); });
    QObject::connect(&session(), &ScanSession::scanCommandFinished, [&] { order << QStringLiteral("end"); });
    around.duringScan = [this] { session().hotkeyPressed(); };
    session().requestScan(QString());
    EXPECT_EQ(order, (QStringList{"start", "end", "start", "end"}));
    EXPECT_EQ(around.scans, 2);
    EXPECT_EQ(around.transfers, 1);
    EXPECT_EQ(around.minimised, 1);

    values.transferAfterScan = true;
    session().hotkeyPressed();
    EXPECT_EQ(around.transfers, 1) << "storing only never transfers, and the hotkey does not again";

    session().beginClosing();
    QString refused;
    session().requestScan(QString(), [&](const QString& error) { refused = error; });
    EXPECT_FALSE(refused.isEmpty());
    EXPECT_EQ(around.scans, 3);
}

// A save that fails (a full disk, a lost server) takes its archive picture with it: no record lists it, so
// it would lie on the disk unseen; the form no longer names it. Storing only and reading alike.
TEST_F(ScanSessionTest, AFailedSaveRemovesTheArchivePictureItWrote) {
    const QString picture = blankPageToRead();
    ASSERT_FALSE(picture.isEmpty());
    around.saveFails = QStringLiteral("Kayıt yazılamadı: disk dolu");
    documentType = QStringLiteral("DENEME");
    around.recognize = [](Words& found, QString& text) {
        found = {{QStringLiteral("OKUNAMAYAN"), 10, 10, 90, 25}};
        text = QStringLiteral("OKUNAMAYAN");
        return PagePose{};
    };
    for (const bool saveOnly : {true, false}) {
        SCOPED_TRACE(saveOnly ? "storing only" : "reading");
        session().setSaveOnly(saveOnly);
        around.errors.clear();
        session().requestScan(picture);
        EXPECT_EQ(around.errors, QStringList{around.saveFails});
        EXPECT_TRUE(QDir(values.archiveFolder).isEmpty())
            << QDir(values.archiveFolder).entryList().join(u' ').toStdString();
        EXPECT_TRUE(form.text(QStringLiteral("EDIT_ONYUZ")).isEmpty());
    }
    around.saveFails.clear();
    session().requestScan(picture);
    EXPECT_EQ(QDir(values.archiveFolder).entryList(QDir::Files).size(), 1) << "a save that works keeps it";
}

// "Tekrar Oku" reads the shown record's pictures again into that record: no second row, no second
// archive copy, each side from its own file; with no picture on screen it only says so.
TEST_F(ScanSessionTest, RereadingRefreshesTheShownRecordFromItsOwnPictures) {
    const QString picture = blankPageToRead();
    ASSERT_FALSE(picture.isEmpty());
    // A page of no kind of its own is read under a taught name the operator picks.
    documentType = QStringLiteral("DENEME");
    around.recognize = [](Words& found, QString& text) {
        found = {{QStringLiteral("OKUNAMAYAN"), 10, 10, 90, 25}};
        text = QStringLiteral("OKUNAMAYAN");
        return PagePose{};
    };
    session().requestScan(picture);
    ASSERT_EQ(around.rows.size(), 1U);
    const QString front = form.text(QStringLiteral("EDIT_ONYUZ"));
    const QString back = home.file(QStringLiteral("arka.jpg"));
    ASSERT_TRUE(QFile::copy(front, back));
    form.setText(QStringLiteral("EDIT_ARKAYUZ"), back);
    form.setText(QStringLiteral("EDIT_ADI"), QStringLiteral("AYŞE"));
    form.setActiveSide(FormSide::Back);
    around.actions.clear();

    session().requestReread();
    EXPECT_TRUE(around.errors.isEmpty()) << around.errors.join(u'\n').toStdString();
    EXPECT_EQ(around.rows.size(), 1U) << "the same record, refreshed";
    EXPECT_EQ(form.text(QStringLiteral("EDIT_KIMLIKID")), QStringLiteral("1"));
    EXPECT_EQ(QDir(values.archiveFolder).entryList(QDir::Files).size(), 1) << "no new archive copy";
    EXPECT_EQ(around.actions, (std::vector<AuditAction>{AuditAction::Read, AuditAction::Read}));
    const GuestRecord& row = around.rows.at(1);
    EXPECT_EQ(row.text(QStringLiteral("ONYUZ")), front);
    EXPECT_EQ(row.text(QStringLiteral("ARKAYUZ")), back);
    EXPECT_EQ(row.text(QStringLiteral("ADI")), QStringLiteral("AYŞE"));

    form.clear();
    slots.clear(ImageSlot::Front);
    QString reported;
    session().requestReread([&](const QString& error) { reported = error; });
    EXPECT_EQ(reported, QStringLiteral("Yeniden OCR Yapmak İçin Resim Seçili Olmalıdır"));
    EXPECT_EQ(around.actions.size(), 2U);
}

// "Aktar" sends what stands on screen: a corrected name is saved first (and the status line says so),
// an unchanged record goes out as saved, and a save that fails stops the transfer with its message.
TEST_F(ScanSessionTest, TransferSendsTheScreenSavingACorrectionFirst) {
    const QString picture = blankPageToRead();
    ASSERT_FALSE(picture.isEmpty());
    // A page of no kind of its own is read under a taught name the operator picks.
    documentType = QStringLiteral("DENEME");
    around.recognize = [](Words& found, QString& text) {
        found = {{QStringLiteral("AYŞE"), 10, 10, 90, 25}};
        text = QStringLiteral("AYŞE");
        return PagePose{};
    };
    session().requestScan(picture);
    ASSERT_EQ(around.rows.size(), 1U);
    const int savesAfterReading = around.saved.size();

    form.setText(QStringLiteral("EDIT_ADI"), QStringLiteral("AYSE"));
    session().requestTransfer();
    EXPECT_EQ(around.sentNames, QStringList{QStringLiteral("AYSE")});
    EXPECT_EQ(around.rows.size(), 1U);
    EXPECT_EQ(around.rows.at(1).text(QStringLiteral("ADI")), QStringLiteral("AYSE"));
    EXPECT_EQ(around.saved.size(), savesAfterReading + 1);
    EXPECT_TRUE(around.statuses.last().startsWith(QStringLiteral("Ekrandaki değişiklikler önce kaydedildi")))
        << around.statuses.last().toStdString();

    session().requestTransfer();
    EXPECT_EQ(around.saved.size(), savesAfterReading + 1) << "nothing changed, nothing saved";
    EXPECT_EQ(around.sentNames.size(), 2);

    form.setText(QStringLiteral("EDIT_ADI"), QStringLiteral("AYŞE"));
    around.saveFails = QStringLiteral("Kayıt yazılamadı: disk dolu");
    session().requestTransfer();
    EXPECT_EQ(around.errors, QStringList{around.saveFails});
    EXPECT_EQ(around.transfers, 2) << "a failed save sends nothing";
}

// The pages of a dropped file that cannot be read are told in one message, each by file, page and
// reason, once the queue has run empty; the good pages between them are read and saved meanwhile.
TEST_F(ScanSessionTest, FailedPagesOfOneDropAreToldInOneMessage) {
    const QString picture = blankPageToRead();
    ASSERT_FALSE(picture.isEmpty());
    // A page of no kind of its own is read under a taught name the operator picks.
    documentType = QStringLiteral("DENEME");
    // The drop's second page is a wider picture than its blank pages; it and the scanner's page have words.
    const QString wordsPage = home.file(QStringLiteral("yazili.png"));
    QImage wide(120, 50, QImage::Format_RGB32);
    wide.fill(Qt::white);
    ASSERT_TRUE(wide.save(wordsPage));
    int call = 0;
    around.recognize = [&](Words& found, QString& text) {
        if (++call == 1 || QImage(values.lastOcrImage).width() == wide.width()) {
            found = {{QStringLiteral("SAYFA"), 10, 10, 90, 25}};
            text = QStringLiteral("SAYFA");
        }
        return PagePose{};
    };
    around.duringScan = [&] {
        for (int page = 1; page <= 4; ++page) {
            session().receiveHandOver(page == 2 ? wordsPage : picture, {}, {},
                                      QStringLiteral("boş.tif, sayfa %1").arg(page));
        }
    };
    session().requestScan(QString());
    EXPECT_EQ(around.saved.size(), 2);
    ASSERT_EQ(around.errors.size(), 1) << around.errors.join(u'\n').toStdString();
    const QString told = around.errors.first();
    EXPECT_TRUE(told.startsWith(QStringLiteral("3 resim okunamadı:"))) << told.toStdString();
    for (const int page : {1, 3, 4}) {
        EXPECT_TRUE(told.contains(QStringLiteral("boş.tif, sayfa %1: ").arg(page))) << told.toStdString();
    }
    EXPECT_FALSE(told.contains(QStringLiteral("sayfa 2")));
    EXPECT_EQ(told.count(QStringLiteral("hiç yazı bulamadı")), 3) << told.toStdString();
}

// Second starts that arrive while a scan runs wait their turn; when it comes, one whose sender has been
// stopped (a time-out, Ctrl+C) is dropped with one line in the status bar, and one whose sender goes
// while it is read is still finished and saved.
TEST_F(ScanSessionTest, AHandOverWhoseSenderHasGoneIsDroppedWhenItsTurnComes) {
    QStringList pictures;
    for (const char* name : {"gitti.png", "okunurken-gitti.png", "bekliyor.png"}) {
        QImage page(40, 30, QImage::Format_RGB32);
        page.fill(Qt::white);
        pictures << home.file(QString::fromLatin1(name));
        ASSERT_TRUE(page.save(pictures.last()));
    }
    bool secondWaiting = true;
    QStringList answers;
    auto answer = [&answers](const QString& error) { answers << error; };
    around.duringScan = [&] {
        session().receiveHandOver(pictures[0], answer, [] { return false; });
        session().receiveHandOver(pictures[1], answer, [&] { return secondWaiting; });
        session().receiveHandOver(pictures[2], answer, [] { return true; });
    };
    QObject::connect(&session(), &ScanSession::scanCommandStarted, [&](const QString& path) {
        if (path == pictures[1]) {
            secondWaiting = false;
        }
    });
    session().requestScan(QString());
    EXPECT_EQ(around.saved.size(), 3) << "the scanner's page and the two pictures whose senders waited";
    const QStringList dropped = around.statuses.filter(QStringLiteral("resim okunmadı"));
    ASSERT_EQ(dropped.size(), 1);
    EXPECT_TRUE(dropped.first().endsWith(QDir::toNativeSeparators(pictures[0])));
    EXPECT_EQ(answers, QStringList(3, QString()));
    EXPECT_TRUE(around.errors.isEmpty());
    EXPECT_EQ(session().state(), AppState::Ready);
}

// "Vazgeç" in the document-type question reads nothing: nothing is saved or archived, the form and its
// views stay as they were, no error box is shown, and a program that handed the picture over learns it
// was not read. No reading leaves its working picture behind.
TEST_F(ScanSessionTest, DecliningTheDocumentTypeReadsNothingAndTellsTheCaller) {
    const QString picture = blankPageToRead();
    ASSERT_FALSE(picture.isEmpty());
    around.recognize = [](Words& found, QString& text) {
        found = {{QStringLiteral("OKUNAMAYAN"), 10, 10, 90, 25}};
        text = QStringLiteral("OKUNAMAYAN");
        return PagePose{};
    };
    form.setText(QStringLiteral("EDIT_ADI"), QStringLiteral("AYŞE"));
    form.setText(QStringLiteral("EDIT_KIMLIKID"), QStringLiteral("7"));
    QString answer = QStringLiteral("cevap yok");
    session().receiveHandOver(
        picture, [&](const QString& error) { answer = error; }, [] { return true; });
    EXPECT_FALSE(answer.isEmpty());
    EXPECT_TRUE(around.statuses.contains(answer)) << answer.toStdString();
    EXPECT_TRUE(around.errors.isEmpty()) << around.errors.join(u'\n').toStdString();
    EXPECT_TRUE(around.saved.isEmpty());
    EXPECT_EQ(around.clears, 0);
    EXPECT_TRUE(QDir(values.archiveFolder).isEmpty());
    EXPECT_EQ(form.text(QStringLiteral("EDIT_ADI")), QStringLiteral("AYŞE"));
    EXPECT_EQ(form.text(QStringLiteral("EDIT_KIMLIKID")), QStringLiteral("7"));
    EXPECT_TRUE(slots.isEmpty(ImageSlot::Front));
    EXPECT_FALSE(QFile::exists(values.lastOcrImage));
    EXPECT_EQ(session().state(), AppState::Ready);
}

} // namespace

// A faulty recognition engine ends the reading with a message: the form keeps what the operator had,
// nothing is archived or saved, and the desk is ready for the next page.
TEST_F(ScanSessionTest, AFaultyEngineEndsTheReadingWithAMessageAndChangesNothing) {
    const QString picture = blankPageToRead();
    ASSERT_FALSE(picture.isEmpty());
    auto words = [](std::vector<Word> list) {
        return [list](Words& found, QString& text) {
            found = list;
            text = QStringLiteral("METİN");
            return PagePose{};
        };
    };
    struct Case {
        const char* fault;
        std::function<PagePose(Words&, QString&)> engine;
        const char* told;
    };
    const Case cases[] = {
        {"raises its own error",
         [](Words&, QString&) -> PagePose { RaiseError(QStringLiteral("Karakter tanıma başarısız oldu.")); },
         "Karakter tanıma başarısız oldu."},
        {"throws a library exception",
         [](Words&, QString&) -> PagePose { throw std::runtime_error("tesseract: bad page"); },
         "Karakter tanıma motoru hata verdi"},
        {"throws something else", [](Words&, QString&) -> PagePose { throw 42; }, "bilinmeyen bir hata"},
        {"returns nothing", [](Words&, QString&) { return PagePose{}; }, "hiç yazı bulamadı"},
        {"returns an orientation code no page has",
         [](Words&, QString& text) {
             text = QStringLiteral("METİN");
             return PagePose{9, 0};
         },
         "geçersiz sonuç verdi (yön kodu 9)"},
        {"returns a slant that is no number",
         [](Words&, QString& text) {
             text = QStringLiteral("METİN");
             return PagePose{0, std::nan("")};
         },
         "geçersiz sonuç verdi (eğim"},
        {"returns a box turned inside out", words({{QStringLiteral("AD"), 50, 10, 20, 30}}),
         "geçersiz sonuç verdi (kelime \"AD\""},
        {"returns control characters", words({{QStringLiteral("A\x01\x02"), 1, 1, 20, 10}}),
         "geçersiz sonuç verdi (kelime"},
    };
    for (const Case& c : cases) {
        form.setText(QStringLiteral("EDIT_ADI"), QStringLiteral("AYŞE"));
        form.setText(QStringLiteral("EDIT_KIMLIKID"), QStringLiteral("7"));
        around.recognize = c.engine;
        around.errors.clear();
        QString reported;
        session().requestScan(picture, [&](const QString& error) { reported = error; });
        EXPECT_TRUE(reported.contains(QString::fromUtf8(c.told)))
            << c.fault << ": " << reported.toStdString();
        EXPECT_EQ(around.errors, QStringList{reported}) << c.fault << ": one message";
        EXPECT_EQ(form.text(QStringLiteral("EDIT_ADI")), QStringLiteral("AYŞE")) << c.fault;
        EXPECT_EQ(form.text(QStringLiteral("EDIT_KIMLIKID")), QStringLiteral("7")) << c.fault;
        EXPECT_TRUE(around.saved.isEmpty()) << c.fault;
        EXPECT_TRUE(QDir(values.archiveFolder).isEmpty()) << c.fault << ": no side image archived";
        EXPECT_EQ(session().state(), AppState::Ready) << c.fault;
    }
}

// An engine that never returns is left behind after the time limit: the reading ends with the limit's
// message and the next page can be read.
TEST_F(ScanSessionTest, AHangingEngineEndsTheReadingAfterItsTimeLimit) {
    const QString picture = blankPageToRead();
    ASSERT_FALSE(picture.isEmpty());
    struct Latch {
        std::mutex mutex;
        std::condition_variable released;
        bool open = false;
    };
    auto latch = std::make_shared<Latch>();
    around.recognize = [latch](Words&, QString&) -> PagePose {
        RunWithinTimeLimit(
            [latch] {
                std::unique_lock lock(latch->mutex);
                latch->released.wait(lock, [&] { return latch->open; });
            },
            std::chrono::milliseconds(200), RecognitionTimeoutText(1));
        return {};
    };
    form.setText(QStringLiteral("EDIT_ADI"), QStringLiteral("AYŞE"));
    QString reported;
    session().requestScan(picture, [&](const QString& error) { reported = error; });
    EXPECT_TRUE(reported.contains(QStringLiteral("saniyede bitmedi"))) << reported.toStdString();
    EXPECT_TRUE(reported.contains(QStringLiteral("Tanıma Zaman Aşımı (sn)")));
    EXPECT_EQ(form.text(QStringLiteral("EDIT_ADI")), QStringLiteral("AYŞE"));
    EXPECT_TRUE(around.saved.isEmpty());
    EXPECT_EQ(AbandonedWorksRunning(), 1);

    {
        const std::lock_guard lock(latch->mutex);
        latch->open = true;
    }
    latch->released.notify_all();
    for (int i = 0; i < 500 && AbandonedWorksRunning() > 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(AbandonedWorksRunning(), 0) << "the engine's late end is dropped";
    around.recognize = [](Words& found, QString& text) {
        found = {{QStringLiteral("AD"), 1, 1, 20, 10}};
        text = QStringLiteral("AD");
        return PagePose{};
    };
    documentType = QStringLiteral("DENEME");
    session().requestScan(picture, [&](const QString& error) { reported = error; });
    EXPECT_TRUE(reported.isEmpty()) << reported.toStdString();
    EXPECT_EQ(around.saved.size(), 1) << "the next page is read and saved";
}

// Definitions that could never be right are left out with their file and line named; the rest of the
// file still works.
TEST_F(ScanSessionTest, BadDefinitionsAreNamedByFileAndLineAndTheRestStillLoads) {
    struct Case {
        const char* what;
        QString problem;
        const char* told; // empty: fine
    };
    const Case cases[] = {
        {"a one-letter reference", ReferenceTextProblem(QStringLiteral("P")), "karakterden kısa"},
        {"a three-letter reference", ReferenceTextProblem(QStringLiteral("ID<")), "karakterden kısa"},
        {"a four-letter reference", ReferenceTextProblem(QStringLiteral("IDD<")), ""},
        {"a reversed range", ZoneFieldRangeProblem(QStringLiteral("1,20,5")), "ters"},
        {"a range past the longest zone line", ZoneFieldRangeProblem(QStringLiteral("2,40,50")),
         "satırın dışında"},
        {"a range on a fourth line", ZoneFieldRangeProblem(QStringLiteral("4,1,9")), "satır 4 yok"},
        {"a range that is no numbers", ZoneFieldRangeProblem(QStringLiteral("2,a,9")), "biçiminde değil"},
        {"a field not read", ZoneFieldRangeProblem(QStringLiteral("1,1,0")), ""},
        {"a line of two digits, read by its first", ZoneFieldRangeProblem(QStringLiteral("12,1,3")), ""},
        {"a good range", ZoneFieldRangeProblem(QStringLiteral("2,1,9")), ""},
        {"a reversed rectangle", TaughtAreaProblem(QStringLiteral("300,40,100,80")), "ters"},
        {"a rectangle off the page", TaughtAreaProblem(QStringLiteral("-5,40,100,80")), "dışında"},
        {"a good rectangle", TaughtAreaProblem(QStringLiteral("10,40,100,80")), ""},
    };
    for (const Case& c : cases) {
        if (*c.told == '\0') {
            EXPECT_TRUE(c.problem.isEmpty()) << c.what << ": " << c.problem.toStdString();
        } else {
            EXPECT_TRUE(c.problem.contains(QString::fromUtf8(c.told)))
                << c.what << ": " << c.problem.toStdString();
        }
    }

    const QString file = home.file(QStringLiteral("Config/BarkodluKimlikTanim.cfg"));
    home.write(QStringLiteral("Config/BarkodluKimlikTanim.cfg"),
               "[Kimlik Ref Alanlari]\nPASAPORT=P<\nHER SAYFA=A\nYENI KIMLIK=IDXYZ<<\n"
               "[YENI KIMLIK Alan Tanimlari]\nNO SatirNo,Baslangic,Bitis=2,14,5\n");
    values.barkodluKimlikTanimFile = file;
    const QStringList problems = CheckZoneDefinitions(file, *IniFile::load(file, nullptr));
    ASSERT_EQ(problems.size(), 2) << problems.join(u'\n').toStdString();
    EXPECT_TRUE(problems[0].startsWith(file + QStringLiteral(", satır 3: HER SAYFA")))
        << problems[0].toStdString();
    EXPECT_TRUE(problems[1].startsWith(file + QStringLiteral(", satır 6: NO SatirNo")))
        << problems[1].toStdString();

    // The one-letter reference no longer takes the page; the good one of the same file still does.
    const DocumentKindFinder& kinds = desk->reading->kinds();
    QString note;
    const auto found = kinds.matchReferenceAreas(QStringLiteral("A PAGE WITH IDXYZ<<ABC ON IT"), true, note);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->name, QStringLiteral("YENI KIMLIK"));
    EXPECT_TRUE(note.contains(file + QStringLiteral(", satır 3"))) << note.toStdString();
    EXPECT_FALSE(
        kinds.matchReferenceAreas(QStringLiteral("A PAGE OF ANY OTHER KIND"), true, note).has_value());
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
