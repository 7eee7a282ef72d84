// The zone reader on real recognition: a passport and a Turkish identity card rendered at 300 dpi by
// the fixture generator, recognised by the OCR layer, read into a guest record.
#include "config/settings.h"
#include "core/guest_record.h"
#include "core/kimlik_columns.h"
#include "documents.h"
#include "ocr/ocr_engine.h"
#include "ocr/recognize_page.h"
#include "qstring_printer.h"
#include "reading/mrz_definitions.h"
#include "reading/mrz_reader.h"
#include "recognition_environment.h"
#include "zone_conditions.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Registered while statics are set up, so the recognition engine exists before any test;
// RecognitionEnvironment::engine is used by recognise.
[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new RecognitionEnvironment);

class MrzRecognitionTest : public ::testing::Test {
protected:
    // The Config directory must exist before CompleteMrzDefinitions writes the built-in
    // definitions there.
    MrzRecognitionTest() {
        QDir(dir.path()).mkpath(QStringLiteral("Config"));
        CompleteMrzDefinitions(settings, definitions);
        // A fixed day, so a rendered expiry in 2031 never draws an expiry note.
        reader.setClock([] { return QDate(2026, 12, 16); });
    }

    // Saves the rendered image into the temporary directory and recognises it at the resolution it
    // was rendered for, filling the words and the sink's plain text.
    void recognise(const RenderedDocument& doc) {
        const QString file = dir.filePath(QStringLiteral("page.png"));
        ASSERT_TRUE(doc.image.save(file));
        int resolution = doc.dpi;
        RecognizePage(RecognitionEnvironment::engine, file, words, resolution, true, sink);
    }

    // The recognised words, one per line, shown when an assertion fails.
    QString listing() const {
        QString out;
        for (const Word& w : words) {
            out += w.text + QLatin1Char('\n');
        }
        return out;
    }

    // The record's text of the column an edit shows.
    QString text(const char* edit) const { return record.text(ColumnOfEditName(QString::fromLatin1(edit))); }

    // Unlike the unit tests, the record keeps whatever it holds; the note is updated only when a
    // zone is found.
    bool readPassport() {
        const auto zone = MrzReader::findPassport(words);
        if (zone) {
            note = reader.readPassport(*zone, words, record);
        }
        return zone.has_value();
    }
    bool readZoneDocument() {
        const auto zone = reader.findUnnamedZone(words);
        if (zone) {
            note = reader.readZoneDocument(*zone, words, record);
        }
        return zone.has_value();
    }

    QTemporaryDir dir;
    Settings settings{dir.path()};
    QString definitions = dir.path() + QStringLiteral("/Config/BarkodluKimlikTanim.cfg");
    GuestRecord record;
    // No status callback here; tests look at the note alone.
    MrzReader reader{settings, definitions};
    // The check note of the last reading.
    QString note;
    Words words;
    StringRecognitionSink sink;
};

TEST_F(MrzRecognitionTest, ReadsARecognisedPassport) {
    MrzPerson person = IcaoSpecimen();
    // Expiry moved after the fixed clock, so the note stays empty.
    person.expiry = QStringLiteral("310415");
    recognise(RenderPassport(person, 300));
    ASSERT_TRUE(readPassport()) << listing().toStdString();
    EXPECT_EQ(text("EDIT_SOYADI"), QStringLiteral("ERIKSSON"));
    EXPECT_EQ(text("EDIT_ADI"), QStringLiteral("ANNA MARIA"));
    EXPECT_EQ(text("EDIT_PASS_NO"), QStringLiteral("L898902C3"));
    EXPECT_EQ(text("EDIT_PASS_UYRUK"), QStringLiteral("UTO"));
    EXPECT_EQ(text("EDIT_DOGUMTARIHI"), QStringLiteral("12.08.1974"));
    EXPECT_EQ(text("EDIT_PASS_EXPIRE"), QStringLiteral("15.04.2031"));
    EXPECT_EQ(text("EDIT_PASS_CINSIYET"), QStringLiteral("F"));
    EXPECT_EQ(note, QString()) << listing().toStdString();
}

TEST_F(MrzRecognitionTest, ReadsARecognisedTurkishIdentityCard) {
    MrzPerson person;
    person.documentType = QStringLiteral("I");
    person.issuer = QStringLiteral("TUR");
    person.surname = QStringLiteral("YILMAZ");
    person.givenNames = QStringLiteral("AYSE NUR");
    person.number = QStringLiteral("A12Z34567");
    person.nationality = QStringLiteral("TUR");
    person.birth = QStringLiteral("210301");
    person.sex = QLatin1Char('F');
    person.expiry = QStringLiteral("310517");
    person.optional = QStringLiteral("<10000000146");
    recognise(RenderTd1Card(person, 300));

    // A card's zone begins with "I", so no passport is found.
    EXPECT_FALSE(readPassport());
    // The defined zone is found by its reference in the recognised plain text, so that text must
    // contain it.
    ASSERT_TRUE(sink.plainText.contains(QStringLiteral("I<TUR"))) << sink.plainText.toStdString();
    // The identity number is read from the optional data set to "<10000000146", placed after the
    // number's check digit.
    ASSERT_TRUE(
        reader.readDefinedZone(words, sink.plainText, kTurkishIdCardDocument, QStringLiteral("I<TUR"), record)
            .has_value());
    EXPECT_EQ(text("EDIT_TCNO"), QStringLiteral("10000000146")) << listing().toStdString();
    EXPECT_EQ(text("EDIT_PASS_NO"), QStringLiteral("A12Z34567"));
    EXPECT_EQ(text("EDIT_SOYADI"), QStringLiteral("YILMAZ"));
    EXPECT_EQ(text("EDIT_ADI"), QStringLiteral("AYSE NUR"));
    EXPECT_EQ(text("EDIT_DOGUMTARIHI"), QStringLiteral("01.03.2021"));
    EXPECT_EQ(text("EDIT_PASS_EXPIRE"), QStringLiteral("17.05.2031"));
    EXPECT_EQ(text("EDIT_PASS_UYRUK"), QStringLiteral("TUR"));
    EXPECT_EQ(text("EDIT_BELGETIPI"), QStringLiteral("TC KIMLIK KARTI"));
    EXPECT_EQ(note, QString());
}

TEST_F(MrzRecognitionTest, ReadsEveryIcaoFormatThatNoDefinitionNames) {
    MrzPerson person = SamplePerson(4242);
    // Moved after the fixed clock, so no case draws an expiry note.
    person.expiry = QStringLiteral("310415");
    struct Case {
        const char* what;
        const char* code;
        RenderedDocument (*render)(const MrzPerson&, int, int);
        const char* type;
    } cases[] = {
        {"TD1 of the Netherlands", "I", RenderTd1Card, "KIMLIK KARTI"},
        {"TD1 of Spain", "ID", RenderTd1Card, "KIMLIK KARTI"},
        {"TD2", "I", RenderTd2Card, "KIMLIK KARTI"},
        {"MRV-A", "V", RenderPassport, "VIZE"},
        {"MRV-B", "V", RenderTd2Card, "VIZE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        person.documentType = QString::fromLatin1(c.code);
        // Only the two-letter code "ID" is given Spain's issuer; the other cases use NLD, and the
        // nationality follows the issuer.
        person.issuer = c.code == QLatin1String("ID") ? QStringLiteral("ESP") : QStringLiteral("NLD");
        person.nationality = person.issuer;
        record = GuestRecord();
        // Cleared so each case reads only its own page's words.
        words.clear();
        recognise(c.render(person, 300, 0));
        ASSERT_TRUE(readZoneDocument()) << listing().toStdString();
        EXPECT_EQ(text("EDIT_BELGETIPI"), QString::fromLatin1(c.type));
        EXPECT_EQ(text("EDIT_SOYADI"), person.surname);
        EXPECT_EQ(text("EDIT_ADI"), person.givenNames);
        EXPECT_EQ(text("EDIT_PASS_NO"), person.number) << listing().toStdString();
        EXPECT_EQ(text("EDIT_PASS_UYRUK"), person.nationality);
        EXPECT_EQ(text("EDIT_PASS_CINSIYET"), QString(person.sex));
        EXPECT_EQ(text("EDIT_PASS_EXPIRE"), QStringLiteral("15.04.2031"));
        EXPECT_EQ(note, QString()) << listing().toStdString();
    }
}

// Zones the text model's layout reads badly or not at all: a card 300 px wide whose zone characters stand
// 9 px apart, a French card of 1988-2021 with "SAMPLE" printed across it.
TEST_F(MrzRecognitionTest, ReadsSmallOverprintedAndFrenchZones) {
    MrzPerson person = SamplePerson(4242);
    person.expiry = QStringLiteral("310415");
    const MrzPerson foreign = AsForeignIdCard(person, 4242);
    MrzPerson french = AsFrenchIdCard(person, 4242);
    // The French zone keeps 14 places of given names.
    french.givenNames = FrenchIdLines(french)[1]
                            .mid(13, 14)
                            .replace(QStringLiteral("<<"), QStringLiteral(" "))
                            .remove(QLatin1Char('<'))
                            .trimmed();
    const struct {
        const char* what;
        RenderedDocument page;
        MrzPerson person;
        QString number;
    } cases[] = {
        {"9 px pitch", RenderTd1Card(foreign, 90, 0), foreign, foreign.number},
        {"French card under an overprint", {}, french, french.number},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RenderedDocument page = c.page;
        // Only the French case arrives without an image; it is rendered at 300 dpi, then
        // overprinted.
        if (page.image.isNull()) {
            page = RenderFrenchIdCard(french, 300, 1);
            page.image = Overprint(page.image, 1);
        }
        // Each case starts from an empty record and an empty word list.
        record = GuestRecord();
        words.clear();
        recognise(page);
        ASSERT_TRUE(readZoneDocument()) << listing().toStdString();
        EXPECT_EQ(text("EDIT_SOYADI"), c.person.surname);
        EXPECT_EQ(text("EDIT_ADI"), c.person.givenNames);
        EXPECT_EQ(text("EDIT_PASS_NO"), c.number) << listing().toStdString();
        EXPECT_EQ(text("EDIT_PASS_UYRUK"), c.person.nationality);
        EXPECT_EQ(text("EDIT_PASS_CINSIYET"), QString(c.person.sex));
        EXPECT_EQ(note, QString()) << listing().toStdString();
    }
}

} // namespace
