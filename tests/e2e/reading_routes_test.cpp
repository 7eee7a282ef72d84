// The reading pipeline's routes on the committed sample images: the program's data module on a throw-away
// program folder, real recognition, the readers and the record store, a scripted document-type question
// and no window. One data module serves every test; each test starts from a cleared form.
#include "capture/image_intake.h"
#include "capture/image_operations.h"
#include "config/app_settings.h"
#include "config/ini_file.h"
#include "core/eexception.h"
#include "core/image_slots.h"
#include "core/prompter.h"
#include "core/reading_form.h"
#include "documents.h"
#include "ocr/recognize_page.h"
#include "page_conditions.h"
#include "reading/document_kind.h"
#include "reading/mrz_definitions.h"
#include "reading/qstring_printer.h"
#include "records/record_commands.h"
#include "records/record_store.h"
#include "session/reading_cancelled.h"
#include "session/reading_desk.h"
#include "session/reading_pipeline.h"
#include "session/scan_screen.h"
#include "session/startup_sequence.h"
#include "support/temp_home.h"
#include "transfer/record_transfer.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLocale>
#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

QString sample(const QString& name) {
    return QStringLiteral(VIZOR_SOURCE_DIR "/tests/fixtures/images/") + name;
}

QString utf8(const char* text) {
    return QString::fromUtf8(text);
}

// What a desk gives the reading: the status texts kept, the document-type question answered from a
// script, messages and questions kept (questions answered No).
class ScriptedDesk : public Prompter, public ScanScreen {
public:
    void ShowStatus(const QString& text) override { lastStatus = text; }
    bool Confirm(const QString& text) override {
        questions << text;
        return false;
    }
    void ShowMessage(const QString& text) override { messages << text; }
    void ShowError(const QString& text) override { messages << text; }
    bool AcquireFromScanner() override { return false; }
    std::optional<QString> ChoosePicture() override { return std::nullopt; }
    void BringToFront() override {}
    void Minimise() override {}

    ReadingPrompts prompts() {
        return {[this](const QString& text) { lastStatus = text; },
                [this](const QStringList& names) {
                    offered.push_back(names);
                    return answer;
                }};
    }
    // The real engine on the calling thread; areas counted.
    Recognition recognition() {
        Recognition engine;
        engine.page = [this](const QString& imageFile, Words& words, RecognitionSink& sink) {
            int resolution = static_cast<int>(dm->deskState().workingResolution);
            PagePose pose;
            pose.orientation =
                ::RecognizePage(dm->ocr(), imageFile, words, resolution, true, sink, &pose.slant);
            dm->deskState().workingResolution = resolution;
            return pose;
        };
        engine.area = [this](const QString& imageFile) {
            ++areasRecognised;
            return RecognizeAreaFile(dm->ocr(), imageFile,
                                     static_cast<int>(dm->deskState().workingResolution));
        };
        return engine;
    }

    StartupSequence* dm = nullptr;
    // The question's reply: a chosen or typed name, or nothing for "Vazgeç".
    std::optional<QString> answer;
    std::vector<QStringList> offered;
    int areasRecognised = 0;
    QStringList messages;
    QStringList questions;
    QString lastStatus;
};

// The data module, readers and pipeline as the program wires them, on their own program folder.
struct Desk {
    Desk() : dm(home.path(), host, form, slots) {
        host.dm = &dm;
        dm.create(QSize(873, 672));
        reading = BuildReadingDesk(ReadingDeskParts{
            form, slots, dm.settings(), dm.values(), dm.deskState(), dm.cardTemplates(), host.recognition(),
            RecordKeepingOf(dm.records()), host.prompts(), host, host, transfer});
        pipeline = reading->reading.get();
    }

    TempHome home;
    ReadingForm form;
    ImageSlots slots;
    ScriptedDesk host;
    NoTargetTransfer transfer;
    StartupSequence dm;
    std::unique_ptr<ReadingDesk> reading;
    ReadingPipeline* pipeline = nullptr;
};

// A site's taught definition of the site document's front: the fixture's value areas in pixels at 300 dpi.
const QString kSiteName = utf8("SÜRÜCÜ BELGESİ-Ön Yüz");
const QString kSiteReference = utf8("SÜRÜCÜ BELGESİ");

QString pixelArea(const char* field) {
    const QRect grid = SiteDocumentArea(QString::fromLatin1(field));
    const auto px = [](int units) { return units * 300 / 150; };
    return CoordinatesOfArea(QRect(px(grid.left()), px(grid.top()), px(grid.width()), px(grid.height())));
}

QByteArray siteDefinitions() {
    QString text = QStringLiteral("[%1]\n").arg(kSiteName);
    const std::pair<const char*, const char*> keys[] = {{"EDIT_SOYADI", "SOYADI"},
                                                        {"EDIT_ADI", "ADI"},
                                                        {"EDIT_YOK_BOYLE_ALAN", "SOYADI"},
                                                        {"EDIT_DOGUMTARIHI", "DOGUMTARIHI"},
                                                        {"EDIT_PASS_NO", "BELGENO"}};
    for (const auto& [edit, field] : keys) {
        text += QStringLiteral("%1=%2\n").arg(QLatin1String(edit), pixelArea(field));
    }
    // A definition of a back side, on the layout of the table page (200 dpi): its heading.
    text += utf8("[OTEL KARTI-Arka Yüz]\nEDIT_ADI=40,30,400,80\n");
    return text.toUtf8();
}

class ReadingRoutes : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        desk_ = new Desk;
        desk_->home.write(QStringLiteral("Config/KimlikTanim.cfg"), siteDefinitions());
    }
    static void TearDownTestSuite() {
        delete desk_;
        desk_ = nullptr;
    }

    void SetUp() override {
        ASSERT_TRUE(desk_->host.messages.isEmpty()) << desk_->host.messages.join('\n').toStdString();
        desk().dm.records().clearReadingForm();
        desk().dm.deskState().autoIdentify = true;
        desk().host.answer.reset();
        desk().host.offered.clear();
        desk().host.areasRecognised = 0;
    }
    void TearDown() override {
        EXPECT_TRUE(desk().host.messages.isEmpty()) << desk().host.messages.join('\n').toStdString();
        desk().host.messages.clear();
    }

    static Desk& desk() { return *desk_; }
    static ReadingForm& form() { return desk_->form; }
    static ReadingPipeline& pipeline() { return *desk_->pipeline; }
    static QString text(const char* edit) { return form().text(QString::fromLatin1(edit)); }

    // Loads the picture as the scan command does and reads it.
    static void read(const char* picture) {
        ASSERT_TRUE(LoadGivenFile(sample(QString::fromLatin1(picture)), desk().slots)) << picture;
        desk().pipeline->readDocument();
    }

    // A rendered picture saved in the program folder and read as a picture file given on the side shown.
    static void readRendered(const QImage& picture, const char* what) {
        const QString file = desk().home.file(QStringLiteral("rendered.png"));
        ASSERT_TRUE(picture.save(file)) << what;
        ASSERT_TRUE(LoadGivenFile(file, desk().slots)) << what;
        desk().pipeline->readDocument();
    }

    static qint64 savedId() { return text("EDIT_KIMLIKID").toLongLong(); }
    static QSqlRecord savedRecord() { return desk().dm.records().store().recordById(savedId()); }
    static int recordCount() {
        QSqlQuery count = desk().dm.records().store().exec(QStringLiteral("SELECT COUNT(*) FROM KIMLIK"));
        return count.next() ? count.value(0).toInt() : -1;
    }
    static QString stored(const QSqlRecord& record, const char* column) {
        return record.value(QString::fromLatin1(column)).toString();
    }

    static void expectEdits(const std::vector<std::pair<const char*, const char*>>& edits, const char* what) {
        for (const auto& [edit, expected] : edits) {
            EXPECT_EQ(text(edit), utf8(expected)) << what << " " << edit;
        }
    }

private:
    static inline Desk* desk_ = nullptr;
};

TEST_F(ReadingRoutes, CardFrontThenBackMakeOneRecordWithBothSides) {
    const int before = recordCount();
    read("card_front.png");
    const qint64 id = savedId();
    ASSERT_GT(id, 0);
    expectEdits({{"EDIT_BELGETIPI", "NÜFUS CUZDANI"},
                 {"EDIT_TCNO", "12345678950"},
                 {"EDIT_SOYADI", "YILDIZ"},
                 {"EDIT_ADI", "AYŞE"},
                 {"EDIT_DOGUMTARIHI", "12.03.1985"}},
                "front");

    form().setActiveSide(FormSide::Back);
    read("card_back.png");
    EXPECT_EQ(savedId(), id);
    EXPECT_EQ(recordCount(), before + 1);
    expectEdits({{"EDIT_SOYADI", "YILDIZ"},
                 {"EDIT_NKO_IL", "İZMİR"},
                 {"EDIT_NKO_ILCE", "KONAK"},
                 {"EDIT_NKO_MAHALLEKOY", "ATATÜRK"},
                 {"EDIT_NKO_CILTNO", "0123"},
                 {"EDIT_NKO_AILESIRANO", "00456"},
                 {"EDIT_NKO_SIRANO", "1357"},
                 {"EDIT_MEDENIHALI", "EVLİ"}},
                "back");
    EXPECT_TRUE(desk().host.offered.empty());

    const QSqlRecord record = savedRecord();
    EXPECT_EQ(stored(record, "TCNO"), QStringLiteral("12345678950"));
    EXPECT_EQ(stored(record, "SOYADI"), QStringLiteral("YILDIZ"));
    EXPECT_EQ(stored(record, "NKO_ILCE"), QStringLiteral("KONAK"));
    const QString front = stored(record, "ONYUZ");
    const QString back = stored(record, "ARKAYUZ");
    EXPECT_TRUE(QFile::exists(front)) << front.toStdString();
    EXPECT_TRUE(QFile::exists(back)) << back.toStdString();
    EXPECT_NE(front, back);
}

// A page joins the record on screen only as its other side and only for the same guest; any other page
// starts a record of its own and says so, whichever side page is up.
TEST_F(ReadingRoutes, APageJoinsTheShownRecordOnlyAsItsOtherSideOfTheSameGuest) {
    const auto recordOf = [](qint64 id) { return desk().dm.records().store().guestRecord(id); };
    // As a click in the list does: the row becomes the current one and is shown.
    const auto openFromList = [](qint64 id) {
        desk().dm.records().store().setCurrentId(id);
        desk().dm.records().showRecord();
    };
    const QString ownRecord = utf8("Yeni kayıt açıldı");

    // Front, back, then the next guest's passport: two records, the card's guest kept whole.
    read("card_front.png");
    const qint64 card = savedId();
    form().setActiveSide(FormSide::Back);
    read("card_back.png");
    ASSERT_EQ(savedId(), card);
    read("passport_td3.png");
    const qint64 passport = savedId();
    EXPECT_NE(passport, card);
    EXPECT_TRUE(desk().host.lastStatus.contains(ownRecord)) << desk().host.lastStatus.toStdString();
    const GuestRecord cardRecord = recordOf(card);
    EXPECT_EQ(cardRecord.text(QStringLiteral("SOYADI")), QStringLiteral("YILDIZ"));
    EXPECT_EQ(cardRecord.text(QStringLiteral("TCNO")), QStringLiteral("12345678950"));
    EXPECT_FALSE(cardRecord.backImagePath().isEmpty());
    expectEdits({{"EDIT_SOYADI", "ERIKSSON"}, {"EDIT_TCNO", ""}, {"EDIT_BABAADI", ""}, {"EDIT_ARKAYUZ", ""}},
                "passport after a card");

    // The card's record opened from the list, its back page up, a stranger's TD1 read: a record of its own.
    openFromList(card);
    form().setActiveSide(FormSide::Back);
    read("id_td1.png");
    const qint64 stranger = savedId();
    EXPECT_NE(stranger, card);
    EXPECT_NE(stranger, passport);
    EXPECT_EQ(recordOf(card), cardRecord);
    expectEdits({{"EDIT_SOYADI", "ERIKSSON"}, {"EDIT_TCNO", ""}, {"EDIT_ARKAYUZ", ""}}, "stranger's TD1");
    EXPECT_FALSE(text("EDIT_ONYUZ").isEmpty());

    // The passport's record opened, a passport read on its back page: a new record too.
    openFromList(passport);
    form().setActiveSide(FormSide::Back);
    read("passport_td3.png");
    EXPECT_GT(savedId(), stranger);
    EXPECT_TRUE(recordOf(passport).backImagePath().isEmpty());

    // The holder's own card after the passport names the same guest: it joins as the back.
    openFromList(passport);
    form().setActiveSide(FormSide::Front);
    read("id_td1.png");
    EXPECT_EQ(savedId(), passport);
    EXPECT_FALSE(recordOf(passport).backImagePath().isEmpty());
    EXPECT_FALSE(desk().host.lastStatus.contains(ownRecord)) << desk().host.lastStatus.toStdString();
}

// A card lying somewhere on a whole A4 flatbed page, then its back photographed by hand on a desk: each
// document is found on its picture, squared and read, the two sides make one record, each side's archive
// picture is the document alone and the whole picture is kept beside it.
TEST_F(ReadingRoutes, CardOnAFlatbedPageAndItsBackPhotographedByHand) {
    const CardFront front{QStringLiteral("12345678950"), QStringLiteral("KAYA"),   utf8("EMİNE"),
                          QStringLiteral("HASAN"),       QStringLiteral("ZEYNEP"), QStringLiteral("BURSA"),
                          QStringLiteral("04.11.1979"),  QStringLiteral("B27"),    QStringLiteral("81234")};
    const CardBack back{QStringLiteral("BURSA"), utf8("NİLÜFER"),         QStringLiteral("ALAADDİNBEY"),
                        QStringLiteral("0412"),  QStringLiteral("00088"), QStringLiteral("2468"),
                        utf8("BEKAR"),           utf8("İSLAM"),           QStringLiteral("0 RH+"),
                        utf8("NİLÜFER"),         utf8("DOĞUM"),           QStringLiteral("654321")};
    const QString flatbed = desk().home.file(QStringLiteral("flatbed.png"));
    const QString photo = desk().home.file(QStringLiteral("photo.jpg"));
    ASSERT_TRUE(FlatbedPage(RenderCardFront(front, 300).image, 300, 1001).save(flatbed));
    ASSERT_TRUE(HandheldPhoto(RenderCardBack(back, 300).image, 300, 1002).save(photo, "JPG", 90));

    ASSERT_TRUE(LoadGivenFile(flatbed, desk().slots));
    pipeline().readDocument();
    const qint64 id = savedId();
    ASSERT_GT(id, 0);
    expectEdits({{"EDIT_TCNO", "12345678950"},
                 {"EDIT_SOYADI", "KAYA"},
                 {"EDIT_ADI", "EMİNE"},
                 {"EDIT_DOGUMTARIHI", "04.11.1979"}},
                "front on a flatbed page");

    form().setActiveSide(FormSide::Back);
    ASSERT_TRUE(LoadGivenFile(photo, desk().slots));
    pipeline().readDocument();
    EXPECT_EQ(savedId(), id);
    expectEdits({{"EDIT_NKO_IL", "BURSA"},
                 {"EDIT_NKO_ILCE", "NİLÜFER"},
                 {"EDIT_NKO_CILTNO", "0412"},
                 {"EDIT_NKO_SIRANO", "2468"},
                 {"EDIT_KANGRUBU", "0 RH+"}},
                "back photographed by hand");

    const QSqlRecord record = savedRecord();
    for (const char* column : {"ONYUZ", "ARKAYUZ"}) {
        const QString side = stored(record, column);
        const QImage document(side);
        ASSERT_FALSE(document.isNull()) << column;
        // Squared: the document alone lies across, smaller than an A4 page or the photograph.
        EXPECT_GT(document.width(), document.height()) << column;
        EXPECT_LT(document.width(), 1800) << column;
        QString page = side;
        page.replace(QStringLiteral(".jpg"), QStringLiteral("_sayfa.jpg"));
        EXPECT_TRUE(QFile::exists(page)) << page.toStdString();
    }
}

// Pictures with a second rectangle besides the document: a cropped data page whose portrait has a hard
// frame (the frame is no document: the page is read as it is and its zone makes the record), and a card
// on the glass beside a framed photograph (the card is squared and read).
TEST_F(ReadingRoutes, AFramedRectangleBesideOrOnTheDocumentIsNotReadAsIt) {
    const MrzPerson person = SamplePerson(21);
    const QString page = desk().home.file(QStringLiteral("framed_portrait.png"));
    ASSERT_TRUE(FilledWithFramedPortrait(RenderPassport(person, 300)).save(page));
    ASSERT_TRUE(LoadGivenFile(page, desk().slots));
    pipeline().readDocument();
    EXPECT_EQ(text("EDIT_BELGETIPI"), QStringLiteral("PASAPORT"));
    EXPECT_EQ(text("EDIT_PASS_NO"), person.number);
    EXPECT_EQ(text("EDIT_SOYADI"), person.surname);

    const CardFront front = SampleCardFront(5);
    const QString glass = desk().home.file(QStringLiteral("card_and_photo.png"));
    ASSERT_TRUE(FlatbedPageWithPhoto(RenderCardFront(front, 300).image, 300, 1003).save(glass));
    ASSERT_TRUE(LoadGivenFile(glass, desk().slots));
    pipeline().readDocument();
    EXPECT_EQ(text("EDIT_TCNO"), front.tcNo);
    EXPECT_EQ(text("EDIT_SOYADI"), front.soyadi);
}

// A passport's data page under poor light, on wave print and as a photocopy reads its zone.
TEST_F(ReadingRoutes, PassportPageUnderPoorLightOnWavePrintAndAsAPhotocopyReads) {
    const MrzPerson person = SamplePerson(22);
    const QImage rendered = RenderPassport(person, 300).image;
    const std::pair<const char*, QImage> pictures[] = {{"warm light", WarmLight(rendered, 11)},
                                                       {"glare", Glare(rendered, 12)},
                                                       {"wave print", WavePrint(rendered, 13)},
                                                       {"photocopy", Photocopy(rendered, 14)}};
    for (const auto& [what, picture] : pictures) {
        readRendered(picture, what);
        EXPECT_EQ(text("EDIT_PASS_NO"), person.number) << what;
        EXPECT_EQ(text("EDIT_SOYADI"), person.surname) << what;
        EXPECT_EQ(text("EDIT_ADI"), person.givenNames) << what;
    }
}

// A card back under a warm lamp, a glare, as a black-and-white photocopy, as a small phone picture and
// on wave print reads its fields.
TEST_F(ReadingRoutes, CardBackUnderPoorLightAsAPhotocopySmallAndOnWavePrintReads) {
    const CardBack back = SampleCardBack(8);
    const QImage rendered = RenderCardBack(back, 300).image;
    const std::pair<const char*, QImage> pictures[] = {
        {"warm light", WarmLight(rendered, 3)},
        {"photocopy", Photocopy(rendered, 4)},
        {"glare", Glare(rendered, 5)},
        {"900 px phone picture", SmallPhonePicture(rendered, 300, 6)},
        {"wave print", WavePrint(rendered, 7)}};
    for (const auto& [what, picture] : pictures) {
        form().setActiveSide(FormSide::Back);
        readRendered(picture, what);
        EXPECT_EQ(text("EDIT_NKO_IL"), back.il) << what;
        EXPECT_EQ(text("EDIT_NKO_ILCE"), back.ilce) << what;
        EXPECT_EQ(text("EDIT_NKO_CILTNO"), back.ciltNo) << what;
    }
}

TEST_F(ReadingRoutes, PassportIsReadWithoutADialog) {
    read("passport_td3.png");
    expectEdits({{"EDIT_BELGETIPI", "PASAPORT"},
                 {"EDIT_SOYADI", "ERIKSSON"},
                 {"EDIT_ADI", "ANNA MARIA"},
                 {"EDIT_PASS_NO", "L898902C3"},
                 {"EDIT_PASS_UYRUK", "UTO"},
                 {"EDIT_DOGUMTARIHI", "12.08.1974"}},
                "passport");
    EXPECT_EQ(pipeline().documentName(), QStringLiteral("PASAPORT"));
    EXPECT_TRUE(desk().host.offered.empty());
    EXPECT_EQ(stored(savedRecord(), "BELGETIPI"), QStringLiteral("PASAPORT"));
    // The sample passport ran out in 2012; the card read next is not said to have.
    EXPECT_TRUE(desk().host.lastStatus.contains(utf8("Belgenin süresi dolmuş")))
        << desk().host.lastStatus.toStdString();
    read("card_front.png");
    EXPECT_EQ(text("EDIT_SOYADI"), QStringLiteral("YILDIZ"));
    EXPECT_FALSE(desk().host.lastStatus.contains(utf8("süresi dolmuş")))
        << desk().host.lastStatus.toStdString();
}

// Zone definitions are looked up whether or not automatic identification is on.
TEST_F(ReadingRoutes, ZoneDefinitionReadsTheCardWithAndWithoutAutomaticIdentification) {
    const Settings& settings = desk().dm.settings();
    const QString file = desk().dm.values().barkodluKimlikTanimFile;
    const QString name = QStringLiteral("UTO KIMLIK");
    settings.WriteSetting(file, kReferenceSection, name, QStringLiteral("I<UTO"));
    const std::pair<QString, const char*> fields[] = {
        {kMrzNameField, "3,1,30"}, {kMrzNumberField, "1,6,14"}, {kMrzNationalityField, "2,16,18"},
        {kMrzSexField, "2,8,8"},   {kMrzExpiryField, "2,9,14"}, {kMrzBirthField, "2,1,6"}};
    for (const auto& [field, range] : fields) {
        settings.WriteSetting(file, MrzFieldSection(name), MrzFieldKey(field), QString::fromLatin1(range));
    }
    settings.WriteSetting(file, MrzDefaultsSection(name), QStringLiteral("BELGE TIPI"),
                          QStringLiteral("UTO KIMLIGI"));

    for (const bool autoIdentify : {true, false}) {
        SCOPED_TRACE(autoIdentify ? "automatic identification on" : "automatic identification off");
        desk().dm.records().clearReadingForm();
        desk().dm.deskState().autoIdentify = autoIdentify;
        read("id_td1.png");
        expectEdits({{"EDIT_BELGETIPI", "UTO KIMLIGI"},
                     {"EDIT_SOYADI", "ERIKSSON"},
                     {"EDIT_ADI", "ANNA MARIA"},
                     {"EDIT_PASS_NO", "D23145890"},
                     {"EDIT_PASS_UYRUK", "UTO"},
                     {"EDIT_PASS_CINSIYET", "F"},
                     {"EDIT_DOGUMTARIHI", "12.08.1974"}},
                    "td1");
        EXPECT_EQ(pipeline().documentName(), name);
        EXPECT_EQ(pipeline().referenceText(), QStringLiteral("I<UTO"));
        EXPECT_TRUE(desk().host.offered.empty());
        EXPECT_GT(savedId(), 0);
    }
}

// One set of taught rectangles reads every document of the kind: the first by its reference text, the
// second by its name chosen in the dialog.
TEST_F(ReadingRoutes, SiteDefinitionReadsByReferenceTextAndByChosenName) {
    const Settings& settings = desk().dm.settings();
    const QString defaults = kSiteName + QStringLiteral(" KIMLIK DEFAULTS");
    const auto defaultsSection = [&] {
        QString error;
        const auto ini = IniFile::load(settings.resolve(kMainSettings), &error);
        return ini ? ini->value(defaults, QStringLiteral("BELGE TIPI")) : std::nullopt;
    };
    ASSERT_FALSE(defaultsSection());
    settings.WriteSetting(kMainSettings, kReferenceSection, kSiteName, kSiteReference);

    read("site_document_1.png");
    EXPECT_TRUE(desk().host.offered.empty());
    EXPECT_EQ(pipeline().documentName(), kSiteName);
    EXPECT_EQ(pipeline().referenceText(), kSiteReference);
    expectEdits({{"EDIT_SOYADI", "KOÇ"},
                 {"EDIT_ADI", "MUSTAFA"},
                 {"EDIT_DOGUMTARIHI", "14.10.2001"},
                 {"EDIT_PASS_NO", "589535"},
                 {"EDIT_BELGETIPI", "TANIMSIZ"},
                 {"EDIT_PASS_UYRUK", "TANIMSIZ"}},
                "by reference");
    // The key that names no edit is passed over without recognising its area.
    EXPECT_EQ(desk().host.areasRecognised, 4);
    EXPECT_EQ(defaultsSection(), QStringLiteral("TANIMSIZ"));
    EXPECT_FALSE(text("EDIT_ONYUZ").isEmpty());
    EXPECT_EQ(stored(savedRecord(), "SOYADI"), utf8("KOÇ"));

    // Automatic identification off passes over site references: the operator names the kind, and the
    // active front page gives the typed name its side.
    desk().dm.records().clearReadingForm();
    desk().host.areasRecognised = 0;
    desk().dm.deskState().autoIdentify = false;
    desk().host.answer = kSiteReference;
    read("site_document_2.png");
    ASSERT_EQ(desk().host.offered.size(), 1U);
    EXPECT_EQ(pipeline().documentName(), kSiteName);
    expectEdits({{"EDIT_SOYADI", "ÖZTÜRK"},
                 {"EDIT_ADI", "AYŞE"},
                 {"EDIT_DOGUMTARIHI", "07.01.2007"},
                 {"EDIT_PASS_NO", "499741"},
                 {"EDIT_BELGETIPI", "TANIMSIZ"}},
                "by chosen name");
    EXPECT_EQ(desk().host.areasRecognised, 4);
}

// With automatic identification off a page no reader knows goes to the operator; the reply routes it.
TEST_F(ReadingRoutes, DocumentTypeDialogRoutesTheReply) {
    const QStringList offered = {utf8("TC Nüfus Cüzdanı-Ön Yüz"), utf8("TC Nüfus Cüzdanı-Arka Yüz"),
                                 QStringLiteral("PASAPORT"), kSiteName, utf8("OTEL KARTI-Arka Yüz")};
    struct Case {
        const char* what;
        std::optional<QString> answer;
        FormSide activeSide;
        QString documentName;
        FormSide sideAfter;
        const char* belgeTipi;
        bool frontPlaced;
        bool backPlaced;
        const char* adi; // nullptr: whatever the reader made of the page
    };
    const Case cases[] = {
        {"card front chosen", utf8("TC Nüfus Cüzdanı-Ön Yüz"), FormSide::Front,
         utf8("TC Nüfus Cüzdanı-Ön Yüz"), FormSide::Front, "NÜFUS CUZDANI", true, false, nullptr},
        // The passport reader finds no zone on the page and leaves the form alone.
        {"passport chosen", QStringLiteral("PASAPORT"), FormSide::Front, QStringLiteral("PASAPORT"),
         FormSide::Front, "", false, false, ""},
        {"name typed on the back page", utf8("OTEL KARTI"), FormSide::Back, utf8("OTEL KARTI-Arka Yüz"),
         FormSide::Back, "TANIMSIZ", false, true, "MİSAFİR LİSTESİ"},
    };
    desk().dm.deskState().autoIdentify = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        desk().dm.records().clearReadingForm();
        desk().host.offered.clear();
        form().setActiveSide(c.activeSide);
        desk().host.answer = c.answer;
        read("table.png");
        ASSERT_EQ(desk().host.offered.size(), 1U);
        EXPECT_EQ(desk().host.offered.front(), offered);
        EXPECT_EQ(pipeline().documentName(), c.documentName);
        EXPECT_EQ(form().activeSide(), c.sideAfter);
        EXPECT_EQ(text("EDIT_BELGETIPI"), utf8(c.belgeTipi));
        EXPECT_EQ(!text("EDIT_ONYUZ").isEmpty(), c.frontPlaced);
        EXPECT_EQ(!text("EDIT_ARKAYUZ").isEmpty(), c.backPlaced);
        if (c.adi) {
            EXPECT_EQ(text("EDIT_ADI"), utf8(c.adi));
        }
        // Every route ends in a saved record dated today.
        EXPECT_GT(savedId(), 0);
        EXPECT_EQ(text("EDIT_CITARIHI"), QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    }
}

// "Vazgeç", and "Devam" with no kind named, read nothing: no record is saved, no picture archived, the
// form stays as it was, and no settings are filed under an empty kind.
TEST_F(ReadingRoutes, CancelledOrEmptyChoiceReadsNothingAndLeavesTheFormAsItWas) {
    read("card_front.png");
    const qint64 shown = savedId();
    ASSERT_GT(shown, 0);
    const QString frontPicture = text("EDIT_ONYUZ");
    desk().dm.deskState().autoIdentify = false;
    for (const std::optional<QString>& answer : {std::optional<QString>(), std::optional<QString>(QString()),
                                                 std::optional<QString>(QStringLiteral("  "))}) {
        SCOPED_TRACE(answer ? "\"" + answer->toStdString() + "\"" : "Vazgeç");
        desk().host.offered.clear();
        desk().host.answer = answer;
        const int before = recordCount();
        const QStringList archived = QDir(desk().dm.values().archiveFolder).entryList(QDir::Files);
        ASSERT_TRUE(LoadGivenFile(sample(QStringLiteral("site_document_1.png")), desk().slots));
        EXPECT_THROW(pipeline().readDocument(), ReadingCancelled);
        ASSERT_EQ(desk().host.offered.size(), 1U);
        EXPECT_TRUE(pipeline().documentName().isEmpty());
        EXPECT_EQ(desk().host.areasRecognised, 0);
        EXPECT_EQ(recordCount(), before);
        EXPECT_EQ(QDir(desk().dm.values().archiveFolder).entryList(QDir::Files), archived);
        EXPECT_EQ(savedId(), shown);
        EXPECT_EQ(text("EDIT_SOYADI"), QStringLiteral("YILDIZ"));
        EXPECT_EQ(text("EDIT_ONYUZ"), frontPicture);
        EXPECT_TRUE(text("EDIT_ARKAYUZ").isEmpty());
        QString error;
        const auto ini = IniFile::load(desk().dm.settings().resolve(kMainSettings), &error);
        ASSERT_TRUE(ini) << error.toStdString();
        for (const QString& section : ini->sections()) {
            EXPECT_FALSE(section.endsWith(QStringLiteral(" KIMLIK DEFAULTS")) && !section.front().isLetter())
                << section.toStdString();
        }
    }
}

// A save the database refuses ends the reading with the store's error after the desk's question; the
// form keeps what was read, no row or archive picture is left, and the next reading saves normally.
TEST_F(ReadingRoutes, ARefusedSaveAsksAndLeavesNoPictureBehind) {
    const int before = recordCount();
    QSqlDatabase locker = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("locker"));
    locker.setDatabaseName(desk().dm.records().store().connectionSpec().databaseName);
    ASSERT_TRUE(locker.open());
    ASSERT_TRUE(QSqlQuery(locker).exec(QStringLiteral("BEGIN EXCLUSIVE")));
    desk().host.questions.clear();
    QString told;
    try {
        read("card_front.png");
        ADD_FAILURE() << "a locked database must not report a save";
    } catch (const EException& e) {
        told = e.text();
    }
    ASSERT_TRUE(QSqlQuery(locker).exec(QStringLiteral("COMMIT")));
    locker.close();
    locker = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("locker"));

    EXPECT_TRUE(told.startsWith(utf8("Kayıt yazılamadı: "))) << told.toStdString();
    ASSERT_EQ(desk().host.questions.size(), 1);
    EXPECT_EQ(desk().host.questions[0], told + QStringLiteral(" Close & Open ?"));
    EXPECT_EQ(text("EDIT_SOYADI"), QStringLiteral("YILDIZ"));
    EXPECT_TRUE(text("EDIT_KIMLIKID").isEmpty());
    EXPECT_TRUE(text("EDIT_ONYUZ").isEmpty());
    EXPECT_FALSE(QFile::exists(pipeline().archiveImagePath()));
    EXPECT_EQ(recordCount(), before);

    read("card_front.png");
    EXPECT_GT(savedId(), 0);
    EXPECT_EQ(recordCount(), before + 1);
    EXPECT_TRUE(QFile::exists(stored(savedRecord(), "ONYUZ")));
}

// A clean card side: every template point carries a value that fits its pattern exactly, so the
// template's average is 1 and each reference word in its band adds 1.
Words cardFrontWords(int referenceWords) {
    Words words = {
        {QStringLiteral("A12"), 276, 103, 317, 118},         {QStringLiteral("34567"), 427, 103, 492, 119},
        {QStringLiteral("12345678950"), 259, 142, 403, 158}, {QStringLiteral("YILDIZ"), 300, 185, 371, 199},
        {QStringLiteral("ALI"), 315, 224, 356, 238},         {QStringLiteral("MEHMET"), 291, 265, 383, 279},
        {QStringLiteral("FATMA"), 302, 307, 372, 321},       {QStringLiteral("IZMIR"), 212, 342, 269, 358},
        {QStringLiteral("12.03.1985"), 373, 345, 491, 361}};
    for (int i = 0; i < referenceWords; ++i) {
        words.push_back({utf8("NÜFUS"), 280 + 90 * i, 55, 350 + 90 * i, 70});
    }
    return words;
}

Words cardBackWords(int referenceWords) {
    Words words = {
        {QStringLiteral("EVLI"), 86, 68, 131, 86},        {QStringLiteral("ISLAM"), 207, 66, 272, 85},
        {QStringLiteral("A RH"), 336, 71, 390, 85},       {QStringLiteral("IZMIR"), 123, 118, 184, 136},
        {QStringLiteral("KONAK"), 299, 123, 375, 139},    {QStringLiteral("ATATURK"), 199, 166, 296, 185},
        {QStringLiteral("0123"), 95, 218, 147, 234},      {QStringLiteral("00456"), 212, 222, 278, 238},
        {QStringLiteral("0789"), 344, 217, 397, 233},     {QStringLiteral("KONAK"), 117, 262, 193, 278},
        {QStringLiteral("YENILEME"), 283, 263, 390, 281}, {QStringLiteral("123456"), 115, 313, 193, 329}};
    for (int i = 0; i < referenceWords; ++i) {
        words.push_back({QStringLiteral("MAHALLE"), 400, 105 + 25 * i, 470, 120 + 25 * i});
    }
    return words;
}

// A side is accepted only above [OCR] "Kimlik Tipi Secimi İçin Min Skor %"; "PASSPORT" and "<<<<<" in
// the page text each count against both sides.
TEST_F(ReadingRoutes, CardSideNeedsAScoreAboveTheMinimum) {
    struct Case {
        const char* what;
        Words words;
        const char* pageText;
        double score;
        const char* key;
    };
    const Case cases[] = {
        {"front", cardFrontWords(1), "NÜFUS CÜZDANI", 2.0, "NUFUSON"},
        {"front, PASSPORT", cardFrontWords(1), "NÜFUS PASSPORT", 1.0, "NUFUSON"},
        {"front, zone fillers", cardFrontWords(1), "NÜFUS P<UTO<<<<<", 1.0, "NUFUSON"},
        {"front, both", cardFrontWords(2), "NÜFUS NÜFUS PASSPORT <<<<<<", 1.0, "NUFUSON"},
        {"back", cardBackWords(1), "MAHALLE", 2.0, "NUFUSARKA"},
        {"back, both", cardBackWords(2), "MAHALLE MAHALLE PASSPORT <<<<<", 1.0, "NUFUSARKA"},
    };
    const Settings& settings = desk().dm.settings();
    const QString key = utf8("Kimlik Tipi Secimi İçin Min Skor %");
    const auto setMinimum = [&](int percent) {
        settings.WriteSetting(kMainSettings, QStringLiteral("OCR"), key, QString::number(percent));
        desk().dm.takeWrittenSetting(
            [&](AppSettings& v) { AppSettingsReader(settings, v).readReadingKeys(); });
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DocumentKindFinder& kinds = pipeline().kinds();
        const CardSideScore score = kinds.scoreCardSides(c.words, utf8(c.pageText));
        EXPECT_DOUBLE_EQ(score.score, c.score);
        EXPECT_EQ(score.key, QString::fromLatin1(c.key));
        const int percent = static_cast<int>(c.score * 100);
        setMinimum(percent);
        EXPECT_FALSE(kinds.acceptsCardSide(score));
        setMinimum(percent - 1);
        EXPECT_TRUE(kinds.acceptsCardSide(score));
    }
    setMinimum(65);
}

} // namespace

int main(int argc, char** argv) {
    // The fixtures drawn in a test render text, which needs a GUI application; none is shown.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Vizor"));
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
