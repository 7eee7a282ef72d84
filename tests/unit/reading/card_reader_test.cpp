/*
 * Tests CardReader, which takes recognised words with page boxes and is expected to put each word
 * into the field of the template point it lies on, clean it by that field's rule and write it into
 * a GuestRecord. The reader returns the texts of edits that have no record column. The fixture
 * uses At to place words at template points, shifted by the card's position on the page. It runs a
 * read and keeps the returned texts in otherEdits, so text() answers for any edit name, with or
 * without a column. Values set with setText beforehand stand for what an earlier read left in the
 * record.
 */
#include "core/guest_record.h"
#include "core/kimlik_columns.h"
#include "qstring_printer.h"
#include "reading/card_reader.h"

#include <gtest/gtest.h>

namespace {

// A word centred on a template point of a card lying at (left, top) on the page.
Word At(const SScanInfos& scanInfos, int point, const QString& text, int left = 400, int top = 300) {
    // Template coordinates are relative to the card, so adding left and top moves the point onto
    // the page. The box is 8 pixels per character wide and 20 high around that point, so "YILMAZ"
    // gets a 48 by 20 box. point must be a valid index into scanInfos.
    const int cx = scanInfos[static_cast<std::size_t>(point)].x + left;
    const int cy = scanInfos[static_cast<std::size_t>(point)].y + top;
    const int half = 4 * static_cast<int>(text.size());
    return {text, cx - half, cy - 10, cx + half, cy + 10};
}

class CardReaderTest : public ::testing::Test {
protected:
    // The record's text of the column an edit shows; the sink's for an edit that shows none.
    QString text(const char* edit) const {
        // An empty column means the edit has no record column, as for EDIT_NULL, so its text comes
        // from the texts the last read returned.
        const QString column = ColumnOfEditName(QString::fromLatin1(edit));
        return column.isEmpty() ? otherEdits.value(QString::fromLatin1(edit)) : record.text(column);
    }
    void setText(const char* edit, const QString& text) {
        record.setText(ColumnOfEditName(QString::fromLatin1(edit)), text);
    }
    // Each read replaces otherEdits, so text() sees only what the latest read returned.
    void readFront(const Words& words) { otherEdits = reader.readFront(words, record); }
    void readBack(const Words& words) { otherEdits = reader.readBack(words, record); }

    GuestRecord record;
    EditTexts otherEdits;
    // reader is built from templates, so templates must be declared first: members are initialised
    // in declaration order, and swapping the two would build the reader from an unconstructed
    // object.
    const CardTemplates templates = BuildCardTemplates();
    CardReader reader{templates};
};

TEST_F(CardReaderTest, ReadsAndCleansEveryFieldOfTheFront) {
    const SScanInfos& t = templates.front;
    // Recognition noise the cleaning must repair: letters in numbers, spaces in the date, the
    // series glued to its caption.
    const Words words = {
        At(t, 7, QStringLiteral("A 12")),        At(t, 8, QStringLiteral("No:I2345")),
        At(t, 0, QStringLiteral("1234567890S")), At(t, 1, QStringLiteral("YILMAZ")),
        At(t, 2, QStringLiteral("MEHMET ALİ")),  At(t, 3, QStringLiteral("Hasan")),
        At(t, 4, QStringLiteral("AYŞE")),        At(t, 5, QStringLiteral("ANKARA")),
        At(t, 6, QStringLiteral("I2 O3 I985")),
    };
    readFront(words);
    // "1234567890S" becomes "12345678905" once the S is taken as 5. Likewise "No:I2345" loses its
    // caption and gives "12345", and "I2 O3 I985" becomes the dotted date.
    EXPECT_EQ(text("EDIT_TCNO"), QStringLiteral("12345678905"));
    EXPECT_EQ(text("EDIT_SOYADI"), QStringLiteral("YILMAZ"));
    EXPECT_EQ(text("EDIT_ADI"), QStringLiteral("MEHMET ALİ"));
    EXPECT_EQ(text("EDIT_BABAADI"), QStringLiteral("HASAN")); // the card prints capitals
    EXPECT_EQ(text("EDIT_ANAADI"), QStringLiteral("AYŞE"));
    EXPECT_EQ(text("EDIT_DOGUMYERI"), QStringLiteral("ANKARA"));
    EXPECT_EQ(text("EDIT_DOGUMTARIHI"), QStringLiteral("12.03.1985"));
    EXPECT_EQ(text("EDIT_SERI"), QStringLiteral("A12"));
    EXPECT_EQ(text("EDIT_SERINO"), QStringLiteral("12345"));
    // Nationality and document type are not among the words; the front read writes fixed texts for
    // them, and the gender comes from the given name.
    EXPECT_EQ(text("EDIT_PASS_UYRUK"), QStringLiteral("TC"));
    EXPECT_EQ(text("EDIT_PASS_CINSIYET"), QStringLiteral("M"));
    EXPECT_EQ(text("EDIT_BELGETIPI"), QStringLiteral("NÜFUS CUZDANI"));
}

TEST_F(CardReaderTest, ReadsTheBackAndCleansItsNumbersAndBloodGroup) {
    const SScanInfos& t = templates.back;
    setText("EDIT_SOYADI", QStringLiteral("YILMAZ")); // read from the front before
    // Points 9, 10 and 11 all feed EDIT_NULL, which has no column, so only "123", the last of
    // them, remains in the returned texts.
    const Words words = {
        At(t, 1, QStringLiteral("lSTANBUL")), At(t, 2, QStringLiteral("KADIKÖY")),
        At(t, 3, QStringLiteral("MODA MAh")), At(t, 4, QStringLiteral("OO12")),
        At(t, 0, QStringLiteral("OOO4S")),    At(t, 5, QStringLiteral("IO.")),
        At(t, 6, QStringLiteral("BEKAR")),    At(t, 7, QStringLiteral("DINI")),
        At(t, 8, QStringLiteral("ORH*")),     At(t, 9, QStringLiteral("IL")),
        At(t, 10, QStringLiteral("ILCE")),    At(t, 11, QStringLiteral("123")),
    };
    readBack(words);
    EXPECT_EQ(text("EDIT_NKO_IL"), QStringLiteral("LSTANBUL")); // capitals, but no guess at the letter
    EXPECT_EQ(text("EDIT_NKO_ILCE"), QStringLiteral("KADIKÖY"));
    EXPECT_EQ(text("EDIT_NKO_MAHALLEKOY"), QStringLiteral("MODA MAH"));
    EXPECT_EQ(text("EDIT_NKO_CILTNO"), QStringLiteral("0012"));
    // "OOO4S" becomes "00045": each O turns into 0 and the S into 5, and the leading zeros are
    // kept, as with "OO12".
    EXPECT_EQ(text("EDIT_NKO_AILESIRANO"), QStringLiteral("00045"));
    EXPECT_EQ(text("EDIT_NKO_SIRANO"), QStringLiteral("10"));
    EXPECT_EQ(text("EDIT_MEDENIHALI"), QStringLiteral("BEKAR"));
    EXPECT_EQ(text("EDIT_KANGRUBU"), QStringLiteral("0 RH+")); // in the card's form
    EXPECT_EQ(text("EDIT_NULL"), QStringLiteral("123"));       // the sink takes the last of its points
    EXPECT_EQ(text("EDIT_BELGETIPI"), QStringLiteral("NÜFUS CUZDANI"));
    EXPECT_EQ(text("EDIT_SOYADI"), QStringLiteral("YILMAZ")); // a back side adds to the record
    // A back read writes the document type but leaves nationality, a value only the front fills,
    // empty.
    EXPECT_EQ(text("EDIT_PASS_UYRUK"), QString());
}

TEST_F(CardReaderTest, WritesAWordOnTwoPointsIntoBothAndTheLastOfTwoWordsIntoOne) {
    const SScanInfos& t = templates.front;
    // One phrase spans birth place and birth date; two words lie on the first name.
    const Word birth = {QStringLiteral("ANKARA 12.03.1985"), 400 - 110, 300 + 193, 400 + 120, 300 + 213};
    // The birth box runs from x 290 to 520 around y 503, wide enough to cover the points of both
    // birth place and birth date. AYŞE and ZEYNEP both lie on point 2.
    const Words words = {At(t, 0, QStringLiteral("12345678905")), At(t, 1, QStringLiteral("YILMAZ")),
                         At(t, 2, QStringLiteral("AYŞE")),        At(t, 2, QStringLiteral("ZEYNEP")),
                         At(t, 3, QStringLiteral("HASAN")),       birth};
    readFront(words);
    EXPECT_EQ(text("EDIT_DOGUMYERI"), QStringLiteral("ANKARA 12.03.1985"));
    EXPECT_EQ(text("EDIT_DOGUMTARIHI"), QStringLiteral("12.03.1985")); // the letters clean away
    // Of two words on one point the later one in the list wins, and the gender follows that
    // winner, here F.
    EXPECT_EQ(text("EDIT_ADI"), QStringLiteral("ZEYNEP"));
    EXPECT_EQ(text("EDIT_PASS_CINSIYET"), QStringLiteral("F"));
}

TEST_F(CardReaderTest, CleansAndFillsFixedValuesEvenWithoutWords) {
    setText("EDIT_TCNO", QStringLiteral("TC 1234567890S"));
    setText("EDIT_DOGUMTARIHI", QStringLiteral("12 03 1985"));
    setText("EDIT_ADI", QStringLiteral("GÜL"));
    setText("EDIT_PASS_CINSIYET", QStringLiteral("F"));
    setText("EDIT_SOYADI", QStringLiteral("KAYA"));
    // An empty word list still cleans what the record already holds. "TC 1234567890S" loses its
    // caption and its letter, "12 03 1985" gets dots, and the empty series becomes "___".
    readFront({});
    EXPECT_EQ(text("EDIT_TCNO"), QStringLiteral("12345678905"));
    EXPECT_EQ(text("EDIT_DOGUMTARIHI"), QStringLiteral("12.03.1985"));
    EXPECT_EQ(text("EDIT_SERI"), QStringLiteral("___"));
    EXPECT_EQ(text("EDIT_SOYADI"), QStringLiteral("KAYA"));
    EXPECT_EQ(text("EDIT_PASS_CINSIYET"), QStringLiteral("F")); // no key in the name: unchanged
    EXPECT_EQ(text("EDIT_PASS_UYRUK"), QStringLiteral("TC"));
    EXPECT_EQ(text("EDIT_BELGETIPI"), QStringLiteral("NÜFUS CUZDANI"));
}

TEST_F(CardReaderTest, UsesTheDateSeparatorItWasLastGiven) {
    // The separator governs output, so a date recognised with dots is written with slashes.
    reader.setDateSeparator(QStringLiteral("/"));
    readFront({At(templates.front, 6, QStringLiteral("12.03.1985"))});
    EXPECT_EQ(text("EDIT_DOGUMTARIHI"), QStringLiteral("12/03/1985"));
}

} // namespace
