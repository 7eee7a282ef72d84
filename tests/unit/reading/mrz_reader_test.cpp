/*
 * Tests the zone reader on word lists built from plain strings, so only the texts and their order
 * reach it, never a page image. The fixture roots a Settings and the definitions file in a
 * temporary directory, fixes the reader's clock, and gathers every status the reader reports. Each
 * read helper first finds a zone, then strips the record's marks and reads into it, keeping the
 * returned check note. Tests then look at the record's texts and failed checks, the note, the
 * statuses, and what the reader wrote into the definitions file or the main settings file, reading
 * those back through IniFile without writing.
 */
#include "config/ini_file.h"
#include "config/settings.h"
#include "core/eexception.h"
#include "core/guest_record.h"
#include "core/kimlik_columns.h"
#include "core/reading_form.h"
#include "qstring_printer.h"
#include "reading/mrz_check_marks.h"
#include "reading/mrz_definitions.h"
#include "reading/mrz_reader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

namespace {

const QString kIcaoTd3Line1 = QStringLiteral("P<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<<<<<<<<<<");
const QString kIcaoTd3Line2 = QStringLiteral("L898902C36UTO7408122F1204159ZE184226B<<<<<10");
// The same person in the two- and three-line card layouts, with number D23145890.
const QStringList kIcaoTd2 = {QStringLiteral("I<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<<"),
                              QStringLiteral("D231458907UTO7408122F1204159<<<<<<<6")};
const QStringList kIcaoTd1 = {QStringLiteral("I<UTOD231458907<<<<<<<<<<<<<<<"),
                              QStringLiteral("7408122F1204159UTO<<<<<<<<<<<6"),
                              QStringLiteral("ERIKSSON<<ANNA<MARIA<<<<<<<<<<")};
// A Turkish identity card of 2017 on: number A12Z34567, identity number 10000000146, born 5 December
// 1992, valid until 17 May 2031; check digits computed by hand.
const QStringList kTurkishCard = {QStringLiteral("I<TURA12Z345673<10000000146<<<"),
                                  QStringLiteral("9212059F3105179TUR<<<<<<<<<<<0"),
                                  QStringLiteral("YILMAZ<<AYSE<NUR<<<<<<<<<<<<<<")};

// Every word gets zeros for its four other members, so nothing about position can help the reader;
// it must go by the words' order.
Words WordsOf(const QStringList& texts) {
    Words words;
    for (const QString& text : texts) {
        words.push_back({text, 0, 0, 0, 0});
    }
    return words;
}

class MrzReaderTest : public ::testing::Test {
protected:
    // The definitions file lives under Config, which must exist before any reading or
    // writeDefinitions creates the file there.
    MrzReaderTest() {
        QDir(dir.path()).mkpath(QStringLiteral("Config"));
        // A fixed day keeps expiry notes stable: the 2012 specimen always counts as expired unless
        // a test sets an earlier clock.
        reader.setClock([] { return QDate(2026, 12, 16); });
    }

    // The record's text of the column an edit shows.
    QString text(const char* edit) const { return record.text(ColumnOfEditName(QString::fromLatin1(edit))); }
    // Writes through the column the edit maps to, as text() reads it.
    void setText(const char* edit, const QString& text) {
        record.setText(ColumnOfEditName(QString::fromLatin1(edit)), text);
    }
    // Whether the record marks the column an edit shows as failing a check or warned of.
    bool marked(const char* edit) const {
        return record.failedChecks().contains(ColumnOfEditName(QString::fromLatin1(edit)));
    }
    // Only marks of kind kCheckDigitFails count; printed-field and expiry marks are left out. The
    // result follows failedColumns' order, which the tests compare exactly.
    QStringList checkDigitFailures() const {
        QStringList failed;
        for (const QString& column : record.failedColumns()) {
            if (record.failedChecks().value(column) == kCheckDigitFails) {
                failed << column;
            }
        }
        return failed;
    }

    // A passport found and read into the record as it stands; the record's marks start afresh, as a
    // reading's record starts from the form, which holds none.
    bool readPassport(const QStringList& texts) {
        // findPassport needs no reader state; it works on the words alone.
        const Words words = WordsOf(texts);
        const auto zone = MrzReader::findPassport(words);
        // On a refusal the record and the last note stay as they were, which
        // LeavesEverythingAloneWhenTheFirstZoneLineIsNoPassport relies on.
        if (!zone) {
            return false;
        }
        // Marks are dropped before, not after, finding the zone, so a refused page also keeps the
        // record's marks.
        record = withoutMarks(record);
        note = reader.readPassport(*zone, words, record);
        return true;
    }
    bool readZoneDocument(const QStringList& texts) {
        const Words words = WordsOf(texts);
        // A member call, unlike findPassport: it consults the definitions and refuses documents
        // that a definition names.
        const auto zone = reader.findUnnamedZone(words);
        if (!zone) {
            return false;
        }
        // documentName changes only when a zone is found, so the "EARLIER" sentinel survives
        // refusals.
        documentName = MrzReader::zoneDocumentName(*zone);
        record = withoutMarks(record);
        note = reader.readZoneDocument(*zone, words, record);
        return true;
    }
    bool readDefinedZone(const QStringList& texts, const QString& pageText, const QString& name,
                         const QString& reference) {
        record = withoutMarks(record);
        const std::optional<QString> read =
            reader.readDefinedZone(WordsOf(texts), pageText, name, reference, record);
        // A refused reading leaves the note empty rather than stale.
        note = read.value_or(QString());
        return read.has_value();
    }
    // Copies texts only, so the copy carries no failed checks from an earlier reading.
    static GuestRecord withoutMarks(const GuestRecord& marked) {
        GuestRecord plain;
        for (auto it = marked.texts().begin(); it != marked.texts().end(); ++it) {
            plain.setText(it.key(), it.value());
        }
        return plain;
    }

    // Looks into a file without writing anything back.
    static std::optional<QString> Stored(const QString& path, const QString& section, const QString& key) {
        // The load error is dropped; a file that cannot be loaded simply reads as nullopt, as does
        // a missing key.
        QString error;
        const auto ini = IniFile::load(path, &error);
        return ini ? ini->value(section, key) : std::nullopt;
    }
    std::optional<QString> stored(const QString& section, const QString& key) const {
        return Stored(definitions, section, key);
    }
    std::optional<QString> storedSetting(const QString& section, const QString& key) const {
        // The main settings file is where the reader keeps the nationality replacement table.
        return Stored(settings.resolve(kMainSettings), section, key);
    }

    void writeDefinitions(const char* text) const {
        QFile file(definitions);
        // ASSERT_TRUE in a void helper ends only this helper; the test itself goes on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The QFile closes when it goes out of scope, so the text is on disk before any reading
        // loads it.
        file.write(text);
    }

    // Wraps the zone lines in a word before and a word after so the zone is not the whole page;
    // "0123" has no filler, which ends the zone, so the trailing word never joins it.
    bool readDocument(const QStringList& lines, const QString& name, const QString& reference) {
        QStringList words = {QStringLiteral("KIMLIK")};
        words << lines << QStringLiteral("0123");
        // The page text handed over is the same words, one per line.
        return readDefinedZone(words, words.join(QLatin1Char('\n')), name, reference);
    }

    // Members are built in declaration order: settings and definitions depend on dir, and reader
    // on both, so this order must hold.
    QTemporaryDir dir;
    Settings settings{dir.path()};
    QString definitions = dir.path() + QStringLiteral("/Config/BarkodluKimlikTanim.cfg");
    GuestRecord record;
    QStringList statuses;
    // Every status the reader reports is appended here; tests compare the last one with the note.
    MrzReader reader{settings, definitions, [this](const QString& status) { statuses << status; }};
    // A sentinel that only readZoneDocument overwrites.
    QString documentName = QStringLiteral("EARLIER");
    // The check note of the last reading.
    QString note;
};

TEST_F(MrzReaderTest, ReadsTheIcaoPassportSpecimen) {
    ASSERT_TRUE(readPassport({QStringLiteral("PASSPORT"), QStringLiteral("UTOPIA"), kIcaoTd3Line1,
                              kIcaoTd3Line2, QStringLiteral("9")}));
    EXPECT_EQ(documentName, QStringLiteral("EARLIER")) << "the reader names no document; its caller does";
    EXPECT_EQ(text("EDIT_SOYADI"), QStringLiteral("ERIKSSON"));
    EXPECT_EQ(text("EDIT_ADI"), QStringLiteral("ANNA MARIA"));
    EXPECT_EQ(text("EDIT_PASS_NO"), QStringLiteral("L898902C3"));
    EXPECT_EQ(text("EDIT_PASS_UYRUK"), QStringLiteral("UTO"));
    EXPECT_EQ(text("EDIT_DOGUMTARIHI"), QStringLiteral("12.08.1974"));
    EXPECT_EQ(text("EDIT_PASS_EXPIRE"), QStringLiteral("15.04.2012"));
    EXPECT_EQ(text("EDIT_PASS_CINSIYET"), QStringLiteral("F"));
    EXPECT_EQ(text("EDIT_PASS_IDNO"), QStringLiteral("ZE184226B"));
    EXPECT_EQ(text("EDIT_BELGETIPI"), QStringLiteral("PASAPORT"));
    // The birthplace rule adds the code to the site's replacement table and uses it as it stands.
    EXPECT_EQ(text("EDIT_DOGUMYERI"), QStringLiteral("UTO"));
    // With no site entry for the code, the reading stores the code as its own replacement in the
    // main settings.
    EXPECT_EQ(storedSetting(QStringLiteral("EDIT_PASS_UYRUK Aktariminda Degistir"), QStringLiteral("UTO")),
              QStringLiteral("UTO"));
    // Every check digit holds; the specimen expired in 2012.
    EXPECT_EQ(note, QStringLiteral("Belgenin süresi dolmuş"));
    EXPECT_EQ(reader.passportLines()[1], kIcaoTd3Line2);
}

// Each case reads one altered zone from a fresh record and checks one field.
TEST_F(MrzReaderTest, ReadsPassportVariantsOfRecognisedZones) {
    struct Case {
        const char* what;
        QString line1, line2;
        const char* field;
        const char* expected;
    };
    const Case cases[] = {
        {"sex one place early", kIcaoTd3Line1, QStringLiteral("L898902C36UTO740812M<1204159ZE184226B<<<<<10"),
         "EDIT_PASS_CINSIYET", "M"},
        {"sex one place late", kIcaoTd3Line1, QStringLiteral("L898902C36UTO7408122<F204159ZE184226B<<<<<10"),
         "EDIT_PASS_CINSIYET", "F"},
        {"small letters are no sex", kIcaoTd3Line1,
         QStringLiteral("L898902C36UTO7408122m1204159ZE184226B<<<<<1"), "EDIT_PASS_CINSIYET", ""},
        {"line 2 of 21 characters", kIcaoTd3Line1, QStringLiteral("L898902C36UTO7408122F"),
         "EDIT_PASS_CINSIYET", ""},
        {"no nationality: the issuing state", QStringLiteral("P<XYZERIKSSON<<ANNA<<<<<<<<<<<<<<<<<<<<<<<<<"),
         QStringLiteral("L898902C36<<<7408122F1204159ZE184226B<<<<<10"), "EDIT_PASS_UYRUK", "XYZ"},
        {"type and state recognised twice", QStringLiteral("P<UTOP<UTOERIKSSON<<ANNA<<<<<<<<<<<<<<<<<<<<"),
         kIcaoTd3Line2, "EDIT_SOYADI", "ERIKSSON"},
        {"blanks inside the lines", QStringLiteral("P<UTO ERIKSSON<<ANNA <<<<<<<<<<<<<<<<<<<<<<<<"),
         QStringLiteral("L898902C36 UTO7408122F1204159ZE184226B<<<<<10"), "EDIT_PASS_UYRUK", "UTO"},
        {"a child born after 2020", kIcaoTd3Line1,
         QStringLiteral("L898902C36UTO2103019M3105179<<<<<<<<<<<<<<<<"), "EDIT_DOGUMTARIHI", "01.03.2021"},
        {"a passport valid into the 2030s", kIcaoTd3Line1,
         QStringLiteral("L898902C36UTO2103019M3105179<<<<<<<<<<<<<<<<"), "EDIT_PASS_EXPIRE", "17.05.2031"},
        {"the zone's last word", kIcaoTd3Line1, QString(), "EDIT_PASS_NO", ""},
    };
    // SCOPED_TRACE names the failing case in gtest's output.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        record = GuestRecord();
        QStringList words = {QStringLiteral("PASSPORT"), c.line1};
        if (!c.line2.isNull()) {
            words << c.line2;
        }
        ASSERT_TRUE(readPassport(words));
        EXPECT_EQ(text(c.field), QString::fromLatin1(c.expected));
    }
}

// Each page is refused: the first word with filler decides, so a card's line before a passport
// line blocks the passport; a short "P<UTO<<<<" has too little filler; an empty page has nothing.
TEST_F(MrzReaderTest, LeavesEverythingAloneWhenTheFirstZoneLineIsNoPassport) {
    setText("EDIT_SOYADI", QStringLiteral("KEPT"));
    const QStringList pages[] = {
        kIcaoTd1, // the first word with "<<<<<" begins with "I", though a passport line follows
        {kIcaoTd1[0], kIcaoTd3Line1, kIcaoTd3Line2},
        {QStringLiteral("PASSPORT"), QStringLiteral("P<UTO<<<<")}, // too little filler
        {},
    };
    for (const QStringList& page : pages) {
        EXPECT_FALSE(readPassport(page)) << page.join(QLatin1Char(' ')).toStdString();
    }
    EXPECT_EQ(documentName, QStringLiteral("EARLIER"));
    EXPECT_EQ(text("EDIT_SOYADI"), QStringLiteral("KEPT"));
    // No refused page writes the nationality table, so the main settings file is never created.
    EXPECT_FALSE(QFile::exists(settings.resolve(kMainSettings)));
}

TEST_F(MrzReaderTest, MarksFieldsWhoseCheckDigitFailsUntilTheyChange) {
    // An earlier clock keeps the expiry mark out, so only check-digit marks appear.
    reader.setClock([] { return QDate(2011, 6, 1); }); // while the specimen was valid
    ReadingForm form;
    MrzCheckMarks marks(form);
    std::vector<std::pair<QString, bool>> changes;
    // Records every mark change MrzCheckMarks signals, for the exact sequence checked at the end.
    QObject::connect(&marks, &MrzCheckMarks::markChanged, [&changes](const QString& field, bool warning) {
        changes.emplace_back(field, warning);
    });
    // As a reading shows a zone's record: its texts in the form, then the marks of its failed checks.
    const auto show = [&] {
        // Texts go into the form first, then the marks; marks are named by edit, so columns are
        // mapped with EditOfColumn.
        ShowRecordInForm(record, form);
        QStringList edits;
        for (const QString& column : record.failedColumns()) {
            edits << EditOfColumn(column);
        }
        marks.setFailed(edits);
    };

    // Number "L898902C3" misread as "L898902G3", birth month 08 as 09.
    ASSERT_TRUE(
        readPassport({kIcaoTd3Line1, QStringLiteral("L898902G36UTO7409122F1204159ZE184226B<<<<<10")}));
    show();
    EXPECT_TRUE(marks.isWarning(QStringLiteral("EDIT_PASS_NO")));
    EXPECT_TRUE(marks.isWarning(QStringLiteral("EDIT_DOGUMTARIHI")));
    EXPECT_FALSE(marks.isWarning(QStringLiteral("EDIT_PASS_EXPIRE")));
    EXPECT_EQ(note, QStringLiteral("Kontrol hanesi tutmayan alanlar: Belge No, Doğum Tarihi"));
    EXPECT_EQ(checkDigitFailures(), (QStringList{QStringLiteral("PASS_NO"), QStringLiteral("DOGUMTARIHI")}));
    // The note is also reported as the last status.
    EXPECT_EQ(statuses.value(statuses.size() - 1), note);
    // Nothing is blocked: the fields hold what the zone says.
    EXPECT_EQ(form.text(QStringLiteral("EDIT_PASS_NO")), QStringLiteral("L898902G3"));

    // Editing the field in the form clears its mark without a new reading; the birth date mark
    // stays.
    form.setText(QStringLiteral("EDIT_PASS_NO"), QStringLiteral("L898902C3")); // the operator corrects it
    EXPECT_FALSE(marks.isWarning(QStringLiteral("EDIT_PASS_NO")));
    EXPECT_TRUE(marks.isWarning(QStringLiteral("EDIT_DOGUMTARIHI")));

    // A zone with a wrong check digit but the same date, then the right one: the date's text does not
    // change, yet the clean reading must end its mark.
    record = RecordOfForm(form);
    ASSERT_TRUE(
        readPassport({kIcaoTd3Line1, QStringLiteral("L898902C36UTO7408123F1204159ZE184226B<<<<<10")}));
    show();
    ASSERT_TRUE(marks.isWarning(QStringLiteral("EDIT_DOGUMTARIHI")));
    // Cleared so only the clean reading's signals are counted.
    changes.clear();
    record = RecordOfForm(form);
    ASSERT_TRUE(readPassport({kIcaoTd3Line1, kIcaoTd3Line2}));
    show();
    EXPECT_FALSE(marks.isWarning(QStringLiteral("EDIT_DOGUMTARIHI")));
    EXPECT_EQ(note, QString());
    EXPECT_TRUE(record.failedChecks().isEmpty());
    const std::vector<std::pair<QString, bool>> expected = {{QStringLiteral("EDIT_DOGUMTARIHI"), false}};
    // The number's mark was already off, so the clean reading signals one change: the birth date
    // mark going off.
    EXPECT_EQ(changes, expected);
}

// The printed field beside the zone: taken where it passes a check digit the zone's reading fails, a warning
// where both pass and differ; an expired document warns on its expiry date.
TEST_F(MrzReaderTest, WeighsTheZoneAgainstThePrintedFieldsAndWarnsOfExpiry) {
    // Before the specimen's expiry, so no expiry mark mixes into the cases.
    reader.setClock([] { return QDate(2011, 6, 1); });
    const QString misreadNumber = QStringLiteral("L898902G36UTO7408122F1204159ZE184226B<<<<<10");
    // Birth read as 740819, which fails its check digit 2.
    const QString misreadBirth = QStringLiteral("L898902C36UTO7408192F1204159ZE184226B<<<<<10");
    struct Case {
        QString line2;
        QStringList printed;
        const char* field;
        const char* value;
        bool warned;
    } cases[] = {
        {misreadNumber, {QStringLiteral("L898902C3")}, "EDIT_PASS_NO", "L898902C3", false},
        {misreadNumber, {QStringLiteral("L898902G3")}, "EDIT_PASS_NO", "L898902G3", true}, // fails both ways
        {misreadBirth,
         {QStringLiteral("12"), QStringLiteral("AUG/AOUT"), QStringLiteral("74")},
         "EDIT_DOGUMTARIHI",
         "12.08.1974",
         false},
        {misreadBirth, {QStringLiteral("12.08.1974")}, "EDIT_DOGUMTARIHI", "12.08.1974", false},
        {kIcaoTd3Line2, {QStringLiteral("L038902C3")}, "EDIT_PASS_NO", "L898902C3", true},
        // Nothing printed passes, but the zone does with the twin of one letter: the check digit decides.
        {QStringLiteral("L8989O2C36UTO7408122F1204159ZE184226B<<<<<10"),
         {},
         "EDIT_PASS_NO",
         "L898902C3",
         false},
        {QStringLiteral("L898902C36UTO74O8122F12O4159ZE184226B<<<<<10"),
         {},
         "EDIT_PASS_EXPIRE",
         "15.04.2012",
         false},
        {kIcaoTd3Line2,
         {QStringLiteral("L898902C3"), QStringLiteral("12.08.1974")},
         "EDIT_PASS_NO",
         "L898902C3",
         false},
    };
    // Printed words come before the zone lines, as on a passport page.
    for (const Case& c : cases) {
        ASSERT_TRUE(readPassport(c.printed + QStringList{kIcaoTd3Line1, c.line2}));
        EXPECT_EQ(text(c.field), QString::fromLatin1(c.value))
            << c.printed.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(marked(c.field), c.warned) << c.printed.join(QLatin1Char(' ')).toStdString();
    }
    // The last case reads clean, and the cases' printed values do not leave the note set.
    EXPECT_EQ(note, QString());
    // The zone passes and the printed number differs, so the zone's value stays and the note
    // reports the difference.
    ASSERT_TRUE(readPassport({QStringLiteral("L038902C3"), kIcaoTd3Line1, kIcaoTd3Line2}));
    EXPECT_EQ(note, QStringLiteral("Belge No sayfada farklı basılmış"));

    // The day after 15.04.2012, so the specimen counts as expired.
    reader.setClock([] { return QDate(2012, 4, 16); });
    ASSERT_TRUE(readPassport({kIcaoTd3Line1, kIcaoTd3Line2}));
    EXPECT_TRUE(marked("EDIT_PASS_EXPIRE"));
    EXPECT_EQ(note, QStringLiteral("Belgenin süresi dolmuş"));
    EXPECT_EQ(statuses.value(statuses.size() - 1), note);
}

TEST_F(MrzReaderTest, TakesTheBirthplaceFromTheSitesNationalityTable) {
    // A site entry for UTO exists, so the birthplace takes its value instead of the code.
    settings.WriteSetting(kMainSettings, QStringLiteral("EDIT_PASS_UYRUK Aktariminda Degistir"),
                          QStringLiteral("UTO"), QStringLiteral("Utopya"));
    ASSERT_TRUE(readPassport({kIcaoTd3Line1, kIcaoTd3Line2}));
    EXPECT_EQ(text("EDIT_DOGUMYERI"), QStringLiteral("Utopya"));

    // With the rule off, the birthplace is left as it stands and no table key is added for TUR.
    reader.setNationalityIntoBirthplace(false);
    // Writes the built-in definitions, among them the Turkish card's, before a defined zone is
    // read.
    CompleteMrzDefinitions(settings, definitions);
    setText("EDIT_DOGUMYERI", QStringLiteral("ANKARA"));
    ASSERT_TRUE(readDocument(kTurkishCard, kTurkishIdCardDocument, QStringLiteral("I<TUR")));
    EXPECT_EQ(text("EDIT_DOGUMYERI"), QStringLiteral("ANKARA"));
    EXPECT_EQ(storedSetting(QStringLiteral("EDIT_PASS_UYRUK Aktariminda Degistir"), QStringLiteral("TUR")),
              std::nullopt);
}

TEST_F(MrzReaderTest, ReadsTheTurkishIdentityCard) {
    // The Turkish card is read by its built-in definition, found by the reference "I<TUR".
    CompleteMrzDefinitions(settings, definitions);
    ASSERT_TRUE(readDocument(kTurkishCard, kTurkishIdCardDocument, QStringLiteral("I<TUR")));
    EXPECT_EQ(text("EDIT_TCNO"), QStringLiteral("10000000146"));
    EXPECT_EQ(text("EDIT_PASS_NO"), QStringLiteral("A12Z34567"));
    EXPECT_EQ(text("EDIT_DOGUMTARIHI"), QStringLiteral("05.12.1992"));
    EXPECT_EQ(text("EDIT_PASS_EXPIRE"), QStringLiteral("17.05.2031"));
    EXPECT_EQ(text("EDIT_PASS_CINSIYET"), QStringLiteral("F"));
    EXPECT_EQ(text("EDIT_PASS_UYRUK"), QStringLiteral("TUR"));
    EXPECT_EQ(text("EDIT_SOYADI"), QStringLiteral("YILMAZ"));
    EXPECT_EQ(text("EDIT_ADI"), QStringLiteral("AYSE NUR"));
    // The document type comes from the definition's defaults, not from the zone.
    EXPECT_EQ(text("EDIT_BELGETIPI"), QStringLiteral("TC KIMLIK KARTI"));
    EXPECT_EQ(text("EDIT_DOGUMYERI"), QStringLiteral("TUR"));
    // At most four zone lines are kept; the card gives three and "0123", having no filler, ends
    // the zone, so the fourth stays empty.
    const std::array<QString, 4> lines = {kTurkishCard[0], kTurkishCard[1], kTurkishCard[2], QString()};
    EXPECT_EQ(reader.definedZoneLines(), lines);
    EXPECT_EQ(note, QString());
}

TEST_F(MrzReaderTest, GivesTheBuiltInIdentityCardsTheNationalityOfTheirDefaults) {
    // Before the specimen's expiry, so the note stays empty.
    reader.setClock([] { return QDate(2011, 6, 1); }); // while the specimen was valid
    CompleteMrzDefinitions(settings, definitions);
    struct Case {
        const char* name;
        QStringList zone;
        const char* nationality;
        const char* type;
    };
    const Case cases[] = {
        {"ALMAN KIMLIK", kIcaoTd2, "DEU", "ALMAN KIMLIGI"},
        {"BELCIKA KIMLIK", kIcaoTd1, "BEL", "BELCIKA KIMLIGI"},
    };
    // Each built-in card takes its nationality and type from its definition even though the zone
    // says UTO.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        record = GuestRecord();
        // Set before reading to show the definition leaves the field untouched.
        setText("EDIT_TCNO", QStringLiteral("KEPT"));
        ASSERT_TRUE(readDocument(c.zone, QString::fromLatin1(c.name), QStringLiteral("I<UTO")));
        EXPECT_EQ(text("EDIT_PASS_UYRUK"), QString::fromLatin1(c.nationality));
        EXPECT_EQ(text("EDIT_BELGETIPI"), QString::fromLatin1(c.type));
        EXPECT_EQ(text("EDIT_SOYADI"), QStringLiteral("ERIKSSON"));
        EXPECT_EQ(text("EDIT_ADI"), QStringLiteral("ANNA MARIA"));
        EXPECT_EQ(text("EDIT_PASS_NO"), QStringLiteral("D23145890"));
        EXPECT_EQ(text("EDIT_DOGUMTARIHI"), QStringLiteral("12.08.1974"));
        EXPECT_EQ(text("EDIT_PASS_EXPIRE"), QStringLiteral("15.04.2012"));
        EXPECT_EQ(text("EDIT_PASS_CINSIYET"), QStringLiteral("F"));
        EXPECT_EQ(note, QString());
        // A definition that does not place the identity number leaves it alone and gains no key for it.
        EXPECT_EQ(text("EDIT_TCNO"), QStringLiteral("KEPT"));
        // No key for TCNO is added to the card's section of the definitions file.
        EXPECT_EQ(stored(MrzFieldSection(QString::fromLatin1(c.name)), MrzFieldKey(QStringLiteral("TCNO"))),
                  std::nullopt);
    }
}

TEST_F(MrzReaderTest, ReadsEveryIcaoDocumentThatNoDefinitionNames) {
    // Before the specimen's expiry, so only the visas, which expired in 1996, draw an expiry note.
    reader.setClock([] { return QDate(2011, 6, 1); }); // while the specimen was valid
    // Built-in definitions must exist so that the cards they name are refused below.
    CompleteMrzDefinitions(settings, definitions);
    // A Dutch identity card (TD1) and visas of both sizes, by the public specimen's values; zones as a text
    // model reads them, with blanks for fillers and a "«".
    const QStringList dutch = {QStringLiteral("I<NLDSPECI20212<<<<<<<<<<<<<<<"),
                               QStringLiteral("6503101F2401151NLD<<<<<<<<<<<6"),
                               QStringLiteral("DE<BRUIJN<<WILLEKE<LISELOTTE<<")};
    const QStringList visaA = {QStringLiteral("V<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<<<<<<<<<<"),
                               QStringLiteral("L8988901C4XXX4009078F96121096ZE184226B<<<<<<")};
    const QStringList visaB = {QStringLiteral("V<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<<"),
                               QStringLiteral("L8988901C4XXX4009078F9612109<<<<<<<<")};
    const QStringList french = {QStringLiteral("IDFRADOUEL<<<<<<<<<<<<<<<<<<<<932013"),
                                QStringLiteral("0506932020438CHRISTIANE<<NI2906209F3")};
    struct Case {
        const char* what;
        QStringList words;
        const char* type;
        const char* surname;
        const char* givenNames;
        const char* number;
        const char* nationality;
        const char* birth;
        const char* sex;
        const char* expiry;
    } cases[] = {
        {"TD1",
         {QStringLiteral("IDENTITEITSKAART"), dutch[0], dutch[1], dutch[2]},
         "KIMLIK KARTI",
         "DE BRUIJN",
         "WILLEKE LISELOTTE",
         "SPECI2021",
         "NLD",
         "10.03.1965",
         "F",
         "15.01.2024"},
        {"TD1 as text",
         {QStringLiteral("I<NLDSPECI20212 <<<<<"), dutch[1], QStringLiteral("DE<BRUIJN«WILLEKE<LISELOTTE")},
         "KIMLIK KARTI",
         "DE BRUIJN",
         "WILLEKE LISELOTTE",
         "SPECI2021",
         "NLD",
         "10.03.1965",
         "F",
         "15.01.2024"},
        {"TD2", kIcaoTd2, "KIMLIK KARTI", "ERIKSSON", "ANNA MARIA", "D23145890", "UTO", "12.08.1974", "F",
         "15.04.2012"},
        {"MRV-A", visaA, "VIZE", "ERIKSSON", "ANNA MARIA", "L8988901C", "XXX", "07.09.1940", "F",
         "10.12.1996"},
        {"MRV-B", visaB, "VIZE", "ERIKSSON", "ANNA MARIA", "L8988901C", "XXX", "07.09.1940", "F",
         "10.12.1996"},
        // The French card of 1988-2021: a twelve-place number, given names on line 2, no expiry date.
        {"French card", french, "KIMLIK KARTI", "DOUEL", "CHRISTIANE NI", "050693202043", "FRA", "20.06.1929",
         "F", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        record = GuestRecord();
        ASSERT_TRUE(readZoneDocument(c.words));
        EXPECT_EQ(documentName, QString::fromUtf8(c.type));
        EXPECT_EQ(text("EDIT_BELGETIPI"), QString::fromUtf8(c.type));
        EXPECT_EQ(text("EDIT_SOYADI"), QString::fromUtf8(c.surname));
        EXPECT_EQ(text("EDIT_ADI"), QString::fromUtf8(c.givenNames));
        EXPECT_EQ(text("EDIT_PASS_NO"), QString::fromUtf8(c.number));
        EXPECT_EQ(text("EDIT_PASS_UYRUK"), QString::fromUtf8(c.nationality));
        EXPECT_EQ(text("EDIT_DOGUMTARIHI"), QString::fromUtf8(c.birth));
        EXPECT_EQ(text("EDIT_PASS_CINSIYET"), QString::fromUtf8(c.sex));
        EXPECT_EQ(text("EDIT_PASS_EXPIRE"), QString::fromUtf8(c.expiry));
        // Every check digit holds; the visa specimens expired in 1996.
        const bool expired = QByteArray(c.expiry).endsWith("1996");
        EXPECT_EQ(note, expired ? QStringLiteral("Belgenin süresi dolmuş") : QString()) << c.what;
    }
    // Documents a definition names are left to it: the built-in Turkish and German cards; and a page
    // without a zone.
    record = GuestRecord();
    documentName = QStringLiteral("EARLIER");
    const QStringList german = {QStringLiteral("IDD<<ERIKSSON<<ANNA<MARIA<<<<<<<<<<<"),
                                QStringLiteral("D231458907UTO7408122F1204159<<<<<<<6")};
    // The Turkish and "IDD" cards are named by built-in definitions; "PASSPORT" has no zone at
    // all.
    for (const QStringList& page : {kTurkishCard, german, QStringList{QStringLiteral("PASSPORT")}}) {
        EXPECT_FALSE(readZoneDocument(page)) << page.join(QLatin1Char(' ')).toStdString();
    }
    EXPECT_EQ(documentName, QStringLiteral("EARLIER"));
    EXPECT_EQ(text("EDIT_SOYADI"), QString());
}

// An empty document name raises EException before any text is written, so the record stays empty.
TEST_F(MrzReaderTest, RefusesADocumentWithoutAName) {
    try {
        readDocument(kTurkishCard, QString(), QStringLiteral("I<TUR"));
        FAIL() << "no error raised";
    } catch (const EException& error) {
        EXPECT_EQ(error.text(), QStringLiteral("Kimlik Adı Belirlenmemiş !"));
    }
    EXPECT_TRUE(record.texts().isEmpty());
}

// A line too short for a zone: the reading fails with no status, no document type and no
// definitions file written.
TEST_F(MrzReaderTest, ReadsNothingFromAPageWithoutZone) {
    EXPECT_FALSE(readDefinedZone({QStringLiteral("P<UTO<<")}, QStringLiteral("P<UTO<<"), kPassportDocument,
                                 QStringLiteral("P<")));
    EXPECT_TRUE(statuses.isEmpty());
    EXPECT_EQ(text("EDIT_BELGETIPI"), QString());
    EXPECT_FALSE(QFile::exists(definitions));
}

// Each case shows which words become the zone lines once the reference word is found.
TEST_F(MrzReaderTest, FindsTheZoneLinesFromTheReferenceWord) {
    struct Case {
        const char* what;
        QStringList words;
        std::array<QString, 4> lines;
    };
    const Case cases[] = {
        {"a word without filler ends the zone",
         {QStringLiteral("REF<1"), QStringLiteral("NOFILLER"), QStringLiteral("A<B")},
         {QStringLiteral("REF<1"), QString(), QString(), QString()}},
        {"four lines at most",
         {QStringLiteral("X<"), QStringLiteral("REF<1"), QStringLiteral("A<"), QStringLiteral("B<"),
          QStringLiteral("C<"), QStringLiteral("D<")},
         {QStringLiteral("REF<1"), QStringLiteral("A<"), QStringLiteral("B<"), QStringLiteral("C<")}},
        {"a later reference word starts over",
         {QStringLiteral("REF<1"), QStringLiteral("A<"), QStringLiteral("REF<2"), QStringLiteral("B<"),
          QStringLiteral("C<"), QStringLiteral("D<")},
         {QStringLiteral("REF<2"), QStringLiteral("B<"), QStringLiteral("C<"), QStringLiteral("D<")}},
        {"no reference word", {QStringLiteral("A<<<")}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Lines of an earlier reading never linger.
        readDocument(
            {QStringLiteral("REF<0"), QStringLiteral("Q<"), QStringLiteral("R<"), QStringLiteral("S<")},
            QStringLiteral("OZEL"), QStringLiteral("REF"));
        // Even with no reference word the reading succeeds, with all four lines empty.
        ASSERT_TRUE(
            readDefinedZone(c.words, QStringLiteral("<<<"), QStringLiteral("OZEL"), QStringLiteral("REF")));
        EXPECT_EQ(reader.definedZoneLines(), c.lines);
    }
}

TEST_F(MrzReaderTest, ReadsASiteDefinitionAndCompletesItsMissingKeys) {
    // Keys take the form FIELD SatirNo,Baslangic,Bitis=line,start,end, counted from 1.
    writeDefinitions("[OZEL Alan Tanimlari]\n"
                     "NO SatirNo,Baslangic,Bitis=12,1,3\n" // the line is the first character only
                     "TCNO SatirNo,Baslangic,Bitis=2,1,11\n"
                     "CINSIYET SatirNo,Baslangic,Bitis=5,1,1\n" // no such zone line
                     "SOYADAD SatirNo,Baslangic,Bitis=3,1,30\n");
    ASSERT_TRUE(readDocument({QStringLiteral("OZ<ABC<DEF<GHIJ<KLMNOP<"), QStringLiteral("12345678901<<<"),
                              QStringLiteral("SOYAD<<AD<<<")},
                             QStringLiteral("OZEL"), QStringLiteral("OZ<")));
    EXPECT_EQ(text("EDIT_PASS_NO"), QStringLiteral("OZ"));
    EXPECT_EQ(text("EDIT_TCNO"), QStringLiteral("12345678901"));
    EXPECT_EQ(text("EDIT_PASS_CINSIYET"), QString());
    EXPECT_EQ(text("EDIT_SOYADI"), QStringLiteral("SOYAD"));
    EXPECT_EQ(text("EDIT_ADI"), QStringLiteral("AD"));
    // Unplaced fields read the general default, positions 10 to 20 of line 1, filler removed.
    EXPECT_EQ(text("EDIT_PASS_UYRUK"), QStringLiteral("FGHIJKLMN"));
    EXPECT_EQ(text("EDIT_BELGETIPI"), QStringLiteral("PASAPORT"));
    const QString fields = MrzFieldSection(QStringLiteral("OZEL"));
    // Each unplaced field gains the default key in the file.
    for (const char* field : {"UYRUK", "SONGECERLILIK", "DOGUMTARIHI"}) {
        EXPECT_EQ(stored(fields, MrzFieldKey(QString::fromLatin1(field))), QStringLiteral("1,10,20"))
            << field;
    }
    // An existing key is kept exactly as written.
    EXPECT_EQ(stored(fields, MrzFieldKey(QStringLiteral("NO"))), QStringLiteral("12,1,3"));
    // The document type default is written into the DEFAULTS section when it is used.
    EXPECT_EQ(stored(QStringLiteral("OZEL DEFAULTS"), QStringLiteral("BELGE TIPI")),
              QStringLiteral("PASAPORT"));
    // The nationality came from the zone, so its default was not needed.
    EXPECT_EQ(stored(QStringLiteral("OZEL DEFAULTS"), QStringLiteral("UYRUK")), std::nullopt);
}

TEST_F(MrzReaderTest, KeepsTheUnreadBirthDateFillerAsTheZoneHasIt) {
    writeDefinitions("[OZEL Alan Tanimlari]\nDOGUMTARIHI SatirNo,Baslangic,Bitis=1,3,8\n");
    ASSERT_TRUE(readDocument({QStringLiteral("X<85<<12<<<")}, QStringLiteral("OZEL"), QStringLiteral("X<")));
    // "85<<12" read as year, month and day gives year 85, month "<<" and day 12, with the fillers
    // kept.
    EXPECT_EQ(text("EDIT_DOGUMTARIHI"), QStringLiteral("12.<<.1985"));
}

// Found by the zone definitions fuzzer: the widest range two ints can give overflowed while its length
// was counted, in the cut and in the check made when the file is loaded. Such a range lies outside the
// line, so the field is not read; nothing overflows on the way.
TEST_F(MrzReaderTest, LeavesOutARangeOfTheWidestInts) {
    // One range from the smallest int to the largest, and one from the largest down to the
    // smallest.
    writeDefinitions("[OZEL Alan Tanimlari]\nNO SatirNo,Baslangic,Bitis=1,-2147483648,2147483647\n"
                     "DOGUMTARIHI SatirNo,Baslangic,Bitis=1,2147483647,-2147483648\n");
    // The reading still succeeds; only the two fields with these ranges stay empty.
    ASSERT_TRUE(readDocument({QStringLiteral("X<A123<<<<")}, QStringLiteral("OZEL"), QStringLiteral("X<")));
    EXPECT_EQ(text("EDIT_PASS_NO"), QString());
    EXPECT_EQ(text("EDIT_DOGUMTARIHI"), QString());
}

} // namespace
