/*
 * Checks the registration card output from template to paper. BindCard fills a template SVG with a
 * guest's values; WriteCardPdf turns the result into a PDF that the poppler tools (pdftotext,
 * pdffonts, pdftoppm) read back, and PaintCard draws it into an A4 QImage that the tests sample
 * pixel by pixel. The fixture creates one offscreen QGuiApplication for the whole suite, and each
 * test gets its own TempHome, where guest() saves the two side pictures. Positions are compared in
 * millimetres from the paper's top-left corner, converted from PDF points with kPointsPerMm.
 * Template file loading and saving, and the texts made from a database record, are tested as well.
 */
#include "core/eexception.h"
#include "output/card_binding.h"
#include "output/card_rendering.h"
#include "output/card_template_file.h"
#include "output/registration_card_template.h"
#include "records/record_texts.h"
#include "support/temp_home.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlField>
#include <gtest/gtest.h>
#include <memory>

namespace {

// 72 points per inch over 25.4 mm per inch is about 2.835 points per millimetre, so a pdftotext
// coordinate of 28.35 divides to 10 mm.
constexpr double kPointsPerMm = 72.0 / 25.4;

// One word of `pdftotext -bbox`, in millimetres from the page's top-left corner.
struct PdfWord {
    QString text;
    double left;
    double top;
    double right;
    double bottom;
};

// Waits at most 30 s. A non-zero exit code fails the current test and prints the tool's standard
// error, but whatever output there was is still returned, so callers carry on with text that may
// be empty.
QString RunTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(30000);
    EXPECT_EQ(process.exitCode(), 0) << program.toStdString() << ": "
                                     << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The "-" output name makes pdftotext write its XHTML word list to standard output, where RunTool
// collects it.
std::vector<PdfWord> PdfWords(const QString& pdf) {
    const QString html =
        RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    // Captures xMin, yMin, xMax, yMax and the word's text. It is static, so the pattern is
    // compiled once for all calls.
    static const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    std::vector<PdfWord> words;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        QString text = m.captured(5);
        // pdftotext escapes the word text as XML, so the entities are undone to compare with raw
        // values such as "Gül<Sk.>&\"Ağaç\"". "&amp;" goes last, so a literal "&lt;" in the text,
        // written as "&amp;lt;", does not turn into "<".
        text.replace(QLatin1String("&lt;"), QLatin1String("<"))
            .replace(QLatin1String("&gt;"), QLatin1String(">"))
            .replace(QLatin1String("&quot;"), QLatin1String("\""))
            .replace(QLatin1String("&amp;"), QLatin1String("&"));
        words.push_back({text, m.captured(1).toDouble() / kPointsPerMm,
                         m.captured(2).toDouble() / kPointsPerMm, m.captured(3).toDouble() / kPointsPerMm,
                         m.captured(4).toDouble() / kPointsPerMm});
    }
    return words;
}

// Returns the first word that matches exactly. A nearTop of 0 or more also requires the word's top
// to lie within 3 mm of it, which picks the right row for captions that appear more than once. The
// pointer points into words and is valid only while that vector lives.
const PdfWord* FindWord(const std::vector<PdfWord>& words, const QString& text, double nearTop = -1) {
    for (const PdfWord& w : words) {
        if (w.text == text && (nearTop < 0 || std::abs(w.top - nearTop) < 3)) {
            return &w;
        }
    }
    return nullptr;
}

// A picture of one colour, saved as JPEG at quality 90 under the test's home. A failed save fails
// the test, but the path is returned anyway.
QString SavePicture(const TempHome& home, const QString& name, QSize size, QColor colour) {
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    const QString path = home.file(name);
    EXPECT_TRUE(picture.save(path, "JPG", 90));
    return path;
}

class CardOutput : public ::testing::Test {
protected:
    // The platform must be set before QGuiApplication is built, so that no display is needed. argc
    // and argv are static because QGuiApplication keeps referring to them for its whole lifetime.
    static void SetUpTestSuite() {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "output_card_test";
        static char* argv[] = {name, nullptr};
        app_ = new QGuiApplication(argc, argv);
    }
    static void TearDownTestSuite() {
        delete app_;
        app_ = nullptr;
    }

    // A guest with both document sides: the front twice as wide as high, the back upright.
    CardValues guest() const {
        // The fixed print time comes back later as "09.03.2024 14:05:07" in the printed text.
        CardValues values{RecordTexts(QSqlRecord()), QDateTime(QDate(2024, 3, 9), QTime(14, 5, 7)), 1};
        values.fields[QStringLiteral("KIMLIKID")] = QStringLiteral("4711");
        values.fields[QStringLiteral("ADI")] = QStringLiteral("Şükrü İsmail");
        values.fields[QStringLiteral("SOYADI")] = QStringLiteral("ÇAĞLAYAN");
        values.fields[QStringLiteral("BELGETIPI")] = QStringLiteral("T.C. Kimlik Kartı");
        values.fields[QStringLiteral("TCNO")] = QStringLiteral("10000000146");
        values.fields[QStringLiteral("NKO_SIRANO")] = QStringLiteral("77");
        values.fields[QStringLiteral("SERINO")] = QStringLiteral("A12B34567");
        // The address holds all four XML-special characters, so binding must escape them and the
        // output must show them verbatim.
        values.fields[QStringLiteral("ADRES")] = QStringLiteral("Gül<Sk.>&\"Ağaç\"");
        values.fields[QStringLiteral("PASS_IDNO")] = QStringLiteral("X99<8");
        // A red 1000×500 front and a blue 500×1000 back, so the fitting of each picture shows up
        // as coloured and white areas on the page.
        values.fields[QStringLiteral("ONYUZ")] =
            SavePicture(home_, QStringLiteral("on.jpg"), {1000, 500}, Qt::red);
        values.fields[QStringLiteral("ARKAYUZ")] =
            SavePicture(home_, QStringLiteral("arka.jpg"), {500, 1000}, Qt::blue);
        return values;
    }

    // An A4 page at dotsPerMm pixels per millimetre, for example 840×1188 pixels at 4. It is
    // filled white first, so anything the card leaves unpainted reads as White.
    static QImage Render(const QByteArray& boundCard, double dotsPerMm) {
        QImage page(qRound(210 * dotsPerMm), qRound(297 * dotsPerMm), QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter painter(&page);
        PaintCard(painter, boundCard, QRectF(page.rect()));
        return page;
    }

    // The scale comes from the page's own width, so this works for Render's pages and for the 100
    // dpi pdftoppm page alike (827 pixels wide, about 3.94 per mm).
    static QColor At(const QImage& page, double xMm, double yMm) {
        const double scale = page.width() / 210.0;
        return page.pixelColor(qRound(xMm * scale), qRound(yMm * scale));
    }

    // A single application for the whole suite, created and deleted by the suite hooks above.
    static inline QGuiApplication* app_ = nullptr;
    // A new fixture is built for each test, so every test gets a fresh home.
    TempHome home_;
};

// Loose thresholds, because the pictures pass through JPEG compression and the page through
// rasterising.
bool Reddish(const QColor& c) {
    return c.red() > 200 && c.green() < 60 && c.blue() < 60;
}
bool Bluish(const QColor& c) {
    return c.blue() > 200 && c.red() < 60 && c.green() < 60;
}
bool White(const QColor& c) {
    return c.red() > 245 && c.green() > 245 && c.blue() > 245;
}

TEST_F(CardOutput, BuiltInCardPrintsTextAsTextAtItsPlacesWithBothPicturesFitted) {
    const QString pdf = home_.file(QStringLiteral("card.pdf"));
    WriteCardPdf(BindCard(BuiltInRegistrationCard(), guest()), pdf);
    const std::vector<PdfWord> words = PdfWords(pdf);
    ASSERT_FALSE(words.empty()) << "the card holds no text";

    // Where each text begins, in mm from the paper's corner (10 mm margins, text 0.4 mm inside its field).
    struct Expected {
        const char* text;
        double left;
        double top;
    };
    const Expected table[] = {
        {"TC", 11.4, 30.1},       {"10000000146", 52.9, 30.1}, {"Soyadı", 11.4, 35.1},
        {"ÇAĞLAYAN", 52.9, 35.1}, {"Sıra", 11.4, 105.1},       {"77", 52.9, 105.1},
        {"Nüfus", 11.4, 145.0},   {"A12B34567", 52.9, 145.0},  {"Kayıt", 11.6, 149.9},
        {"Adres", 11.6, 209.9},   {"Kişisel", 11.6, 245.6},    {"X99<8", 53.1, 245.6},
    };
    for (const Expected& e : table) {
        // The expected top selects the word on the intended row when a caption occurs more than
        // once.
        const PdfWord* w = FindWord(words, QString::fromUtf8(e.text), e.top);
        ASSERT_NE(w, nullptr) << e.text;
        EXPECT_NEAR(w->left, e.left, 0.5) << e.text;
        EXPECT_NEAR(w->top, e.top, 0.5) << e.text;
    }
    // Every caption is Turkish words, none a column's name.
    for (const char* english : {"C_VERILISTARIHI", "Expire", "EMail", "Pass"}) {
        EXPECT_EQ(FindWord(words, QString::fromUtf8(english)), nullptr) << english;
    }
    // Right-aligned record number ends 0.4 mm inside x 10 + 160.5 + 27.7.
    const PdfWord* id = FindWord(words, QStringLiteral("4711"));
    ASSERT_NE(id, nullptr);
    EXPECT_NEAR(id->right, 197.8, 0.5);
    EXPECT_NEAR(id->top, 20.1, 0.5);

    // Values come out exactly: escaped characters, Turkish letters, the title line, the footer.
    const QString text =
        RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf, QStringLiteral("-")});
    for (const char* expected :
         {"Gül<Sk.>&\"Ağaç\"", "Şükrü İsmail ÇAĞLAYAN T.C. Kimlik Kartı", "Kayıt No : 4711",
          "09.03.2024 14:05:07", "Page 1", "Nüfusa Kay. Old. İlçe"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    }
    // The pictures' files are the desk's: no path on the guest's card.
    EXPECT_FALSE(text.contains(home_.path())) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Arka Yüz")));
    // pdffonts lists the fonts the PDF uses. Either sans font is accepted.
    const QString fonts = RunTool(QStringLiteral("pdffonts"), {pdf});
    EXPECT_TRUE(fonts.contains(QLatin1String("LiberationSans")) || fonts.contains(QLatin1String("Arial")))
        << fonts.toStdString();

    // The pictures, as the printed page shows them: the wide front fills its box's width and is
    // centred in its height (box x 108..199, y 36..135); the upright back fills its height.
    RunTool(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-png"),
             QStringLiteral("-singlefile"), pdf, home_.file(QStringLiteral("card"))});
    // "-singlefile" stops pdftoppm from adding a page number, so the PNG is written as card.png.
    const QImage page(home_.file(QStringLiteral("card.png")));
    ASSERT_FALSE(page.isNull());
    // (108+199)/2 = 153.5 and (36+135)/2 = 85.5 is the front box's centre. The 2:1 picture fitted
    // to the 91 mm width is 45.5 mm high, so it spans y 63 to 108.5: x 109 is red and y 40 is
    // white.
    EXPECT_TRUE(Reddish(At(page, 153.5, 85.5)));
    EXPECT_TRUE(Reddish(At(page, 109, 85.5))); // full width
    EXPECT_TRUE(White(At(page, 153.5, 40)));   // above the fitted picture, inside the box
    // The upright 1:2 back fitted to the 119 mm height is 59.5 mm wide, centred from x 122.25 to
    // 181.75, so x 152 is blue and x 110 is white.
    EXPECT_TRUE(Bluish(At(page, 152, 205.5))); // back box x 105..199, y 146..265
    EXPECT_TRUE(Bluish(At(page, 152, 147)));   // full height
    EXPECT_TRUE(White(At(page, 110, 205.5)));  // beside the fitted picture
}

// Three kinds of back path: empty, a file that does not exist, and a file that exists but is an
// SVG (the template itself). Each time the front must still be drawn and the whole back box stay
// white.
TEST_F(CardOutput, AMissingSidePictureLeavesItsBoxBlank) {
    for (const QString& back :
         {QString(), home_.file(QStringLiteral("gone.jpg")), home_.file(QStringLiteral("x.svg"))}) {
        CardValues values = guest();
        values.fields[QStringLiteral("ARKAYUZ")] = back;
        if (back.endsWith(QLatin1String(".svg"))) {
            home_.write(QStringLiteral("x.svg"), BuiltInRegistrationCard());
        }
        const QImage page = Render(BindCard(BuiltInRegistrationCard(), values), 4);
        EXPECT_TRUE(Reddish(At(page, 153.5, 85.5))) << back.toStdString();
        for (double y : {150.0, 205.0, 260.0}) {
            EXPECT_TRUE(White(At(page, 152, y))) << back.toStdString() << " y " << y;
        }
    }
}

// A value longer than its field is wrapped inside it and made smaller, never below 7 pt, in the PDF and
// on the printer's page: every word stays within the field's box, none reaches the pictures or the next
// row, and what does not fit at 7 pt is cut with "…".
TEST_F(CardOutput, LongValuesStayInsideTheirFields) {
    CardValues values = guest();
    QString address = QStringLiteral("Atatürk Mahallesi Cumhuriyet Bulvarı Gül Sokak No:5/3 Kat 4 Daire 12");
    // Appends numbered chunks until the address reaches at least 300 characters.
    for (int i = 0; address.size() < 300; ++i) {
        address += QStringLiteral(" Ek%1 Şişli İSTANBUL").arg(i);
    }
    const QString name = QStringLiteral("Muhammed Abdurrahman Şükrü Ismail Çağlayanoğulları Hüseyinoğlu");
    ASSERT_GE(address.size(), 300);
    ASSERT_GE(name.size(), 60);
    values.fields[QStringLiteral("ADRES")] = address;
    values.fields[QStringLiteral("ADI")] = name;
    const QByteArray bound = BindCard(BuiltInRegistrationCard(), values);
    // Fields in mm on the paper: the address row (60 mm wide) and the name row (47 mm wide).
    struct Field {
        QString value;
        QRectF box;
    };
    const Field fields[] = {{address, QRectF(52.7, 209.5, 60, 4.6)}, {name, QRectF(52.5, 39.7, 47, 4.6)}};

    const QString pdf = home_.file(QStringLiteral("long.pdf"));
    WriteCardPdf(bound, pdf);
    const std::vector<PdfWord> words = PdfWords(pdf);
    const QString text =
        RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf, QStringLiteral("-")}).simplified();
    const double sevenPointsMm = 7 / kPointsPerMm;
    for (const Field& field : fields) {
        const QString start = field.value.section(u' ', 0, 2);
        EXPECT_TRUE(text.contains(start)) << start.toStdString() << "\n" << text.toStdString();
        int inside = 0;
        for (const PdfWord& w : words) {
            // A word counts as inside a field when its top lies within the field's row (0.3 mm
            // slack above) and it starts at or right of the field's left edge.
            if (w.top < field.box.top() - 0.3 || w.top > field.box.bottom() || w.left < field.box.left()) {
                continue;
            }
            ++inside;
            EXPECT_LE(w.right, field.box.right() + 0.3) << w.text.toStdString();
            EXPECT_LE(w.bottom, field.box.bottom() + 0.3) << w.text.toStdString();
            // 7 pt is about 2.47 mm, and each word box must be at least 95% of that high.
            EXPECT_GE(w.bottom - w.top, sevenPointsMm * 0.95) << w.text.toStdString() << ": under 7 pt";
        }
        // At least three words must be inside, which shows the value was printed rather than
        // dropped.
        EXPECT_GE(inside, 3) << field.value.toStdString();
    }
    // Exactly one "…" for each of the two long values.
    EXPECT_EQ(text.count(QStringLiteral("…")), 2) << "both values are cut at 7 pt\n" << text.toStdString();

    // Qt's drawing of the same card: nothing dark right of either field or in the row below the address.
    const QImage page = Render(bound, 8);
    // The areas right of the address field (which ends at 112.7), right of the name field (which
    // ends at 99.5) and below the address row (which ends at 214.1).
    const QRectF clear[] = {{113.2, 209.8, 85, 4}, {100, 40, 98, 4}, {53, 214.6, 60, 4}};
    for (const QRectF& area : clear) {
        for (double x = area.left(); x < area.right(); x += 0.125) {
            for (double y = area.top(); y < area.bottom(); y += 0.125) {
                const QColor c = At(page, x, y);
                // Ink means the brightest channel is below 100. ASSERT stops at the first dark
                // pixel instead of reporting thousands of them.
                ASSERT_FALSE(std::max({c.red(), c.green(), c.blue()}) < 100) << "ink at " << x << ", " << y;
            }
        }
    }
}

TEST_F(CardOutput, PlaceholdersAreFilledInTextAndAttributesAndUnknownOnesStayAsWritten) {
    const QByteArray site = R"(<?xml version="1.0"?>
<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 210 297">
  <text id="t" x="10" y="10">{{adi}}/{{ #SAYFA }}/{{ODANO}}/{{NO_SUCH}}/{{#BASKI_ZAMANI}}</text>
  <desc><![CDATA[{{ADRES}}]]></desc>
  <rect aria-label="{{ADRES}}" width="1" height="1"/>
</svg>)";
    CardValues values = guest();
    values.page = 2;
    const QByteArray bound = BindCard(site, values);
    // "{{adi}}" in lower case and "{{ #SAYFA }}" with spaces both resolve; the page is 2. ODANO,
    // which guest() does not set, becomes empty, while the unknown NO_SUCH stays as written.
    EXPECT_TRUE(bound.contains("Şükrü İsmail/2//{{NO_SUCH}}/09.03.2024 14:05:07")) << bound.toStdString();
    // Inside CDATA the value stays unescaped; in the attribute below it is escaped.
    EXPECT_TRUE(bound.contains("<![CDATA[Gül<Sk.>&\"Ağaç\"]]>")) << bound.toStdString();
    EXPECT_TRUE(bound.contains("aria-label=\"Gül&lt;Sk.&gt;&amp;&quot;Ağaç&quot;\"")) << bound.toStdString();
    EXPECT_FALSE(FindTemplateError(bound)) << "the bound card must parse again";
}

// When the file is missing, load writes the built-in card and returns it. Otherwise it rereads the
// file every time, even a broken one; only binding rejects a broken file. save refuses XML that is
// not well formed or has no svg root, and leaves the file on disk unchanged.
TEST_F(CardOutput, TemplateFileIsWrittenOnceReadEveryTimeAndABrokenOneIsKept) {
    const CardTemplateFile file(home_.path());
    EXPECT_EQ(file.path(), home_.file(QStringLiteral("Forms/RegCard.svg")));
    EXPECT_EQ(file.load(), BuiltInRegistrationCard()); // creates Forms/
    EXPECT_EQ(home_.read(QStringLiteral("Forms/RegCard.svg")), BuiltInRegistrationCard());

    const QByteArray site = R"(<svg xmlns="http://www.w3.org/2000/svg"><text>Oda {{ODANO}}</text></svg>)";
    home_.write(QStringLiteral("Forms/RegCard.svg"), site);
    CardValues values = guest();
    values.fields[QStringLiteral("ODANO")] = QStringLiteral("305");
    EXPECT_TRUE(BindCard(file.load(), values).contains("<text>Oda 305</text>"));

    QFile::remove(file.path());
    EXPECT_EQ(file.load(), BuiltInRegistrationCard());

    const QByteArray broken = "<svg xmlns=\"http://www.w3.org/2000/svg\">\n<g>\n<text>{{ADI}}</g>\n</svg>\n";
    home_.write(QStringLiteral("Forms/RegCard.svg"), broken);
    EXPECT_EQ(file.load(), broken);
    try {
        BindCard(file.load(), values);
        ADD_FAILURE() << "a broken template printed";
    } catch (const EException& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("Satır 3,"))) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains(QLatin1String("mismatch"))) << e.text().toStdString();
    }
    EXPECT_THROW(file.save(broken + "x"), EException);
    EXPECT_THROW(file.save("<html/>"), EException);
    EXPECT_EQ(home_.read(QStringLiteral("Forms/RegCard.svg")), broken);

    file.save(site);
    EXPECT_EQ(file.load(), site);
}

// Column names are matched in capitals ("adi" is read back as "ADI"). Birth and other dates show
// as dd.MM.yyyy, SAAT as hours and minutes, and integers as decimals. A known column missing from
// the record, such as PASS_IDNO, is still present with empty text.
TEST_F(CardOutput, RecordTextsGiveEveryColumnAndShowDatesAsTheDeskDoes) {
    QSqlRecord record;
    auto add = [&record](const char* name, const QVariant& value) {
        QSqlField field(QString::fromLatin1(name), value.metaType());
        field.setValue(value);
        record.append(field);
    };
    add("adi", QStringLiteral("Ayşe"));
    add("DOGUMTARIHI", QDateTime(QDate(1990, 1, 2), QTime(0, 0)));
    add("TARIH", QDateTime(QDate(2024, 3, 9), QTime(14, 5)));
    add("SAAT", QDateTime(QDate(2024, 3, 9), QTime(14, 5)));
    add("KIMLIKID", 12);
    const QHash<QString, QString> texts = RecordTexts(record);
    EXPECT_EQ(texts.value(QStringLiteral("ADI")), QStringLiteral("Ayşe"));
    EXPECT_EQ(texts.value(QStringLiteral("DOGUMTARIHI")), QStringLiteral("02.01.1990"));
    EXPECT_EQ(texts.value(QStringLiteral("TARIH")), QStringLiteral("09.03.2024"));
    EXPECT_EQ(texts.value(QStringLiteral("SAAT")), QStringLiteral("14:05"));
    EXPECT_EQ(texts.value(QStringLiteral("KIMLIKID")), QStringLiteral("12"));
    EXPECT_TRUE(texts.contains(QStringLiteral("PASS_IDNO")));
    EXPECT_TRUE(texts.value(QStringLiteral("PASS_IDNO")).isEmpty());
}

} // namespace
