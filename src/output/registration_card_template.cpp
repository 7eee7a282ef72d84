/*
 * Builds the built-in registration card as SVG text in millimetres; the viewBox equals A4, so one
 * unit is one millimetre. Everything sits in a group shifted by 10 mm, which sets the font, size
 * and fill the texts inherit. Each CardRow becomes a grey label cell, a bold label and a value
 * text holding its column's placeholder and a data-box, so BindCard fills the value and fits it to
 * its field. Two picture slots with captions and a footer follow.
 */
#include "output/registration_card_template.h"

#include <QRegularExpression>
#include <QString>
#include <vector>

namespace {

// One label and value line: y is the top of its field in group coordinates, and column is the
// placeholder's name.
struct CardRow {
    double y;
    const char* label;
    const char* column;
};

// Upper block: label at x 1, value at x 42.5 (47 mm wide).
const std::vector<CardRow>& UpperRows() {
    // Fields are 4.6 mm high and mostly 5 mm apart, leaving a 0.4 mm gap between rows.
    static const std::vector<CardRow> rows = {
        {19.7, "TC Kimlik No", "TCNO"},
        {24.7, "Soyadı", "SOYADI"},
        {29.7, "Adı", "ADI"},
        {34.7, "Baba Adı", "BABAADI"},
        {39.7, "Anne Adı", "ANAADI"},
        {44.7, "Doğum Yeri", "DOGUMYERI"},
        {49.7, "Doğum Tarihi", "DOGUMTARIHI"},
        {54.7, "Medeni Hali", "MEDENIHALI"},
        {59.7, "Dini", "DINI"},
        {64.7, "Kan Grubu", "KANGRUBU"},
        {69.7, "Nüfusa Kayıtlı Old İl", "NKO_IL"},
        {74.7, "Nüfusa Kay. Old. İlçe", "NKO_ILCE"},
        {79.7, "Mahalle Köy", "NKO_MAHALLEKOY"},
        {84.7, "Cilt No", "NKO_CILTNO"},
        {89.7, "Aile Sıra No", "NKO_AILESIRANO"},
        {94.7, "Sıra No", "NKO_SIRANO"},
        {99.7, "NC Verildiği Yer", "C_VERILDIGIYER"},
        {104.7, "NC Veriliş Sebebi", "C_VERILISNEDENI"},
        {109.7, "Cüzdan Kayıt No", "C_KAYITNO"},
        {114.7, "Veriliş Tarihi", "C_VERILISTARIHI"},
        {119.9, "Seri ", "SERI"},
        {134.6, "Nüfus Seri No", "SERINO"},
    };
    return rows;
}

// Lower block: label at x 1.2, value at x 42.7 (60 mm wide).
const std::vector<CardRow>& LowerRows() {
    static const std::vector<CardRow> rows = {
        {139.5, "Kayıt Zamanı", "KAYITZAMANI"},
        {144.5, "Kaydeden", "KAYITEDEN"},
        {149.5, "Kayıt Notu", "KAYITNOTU"},
        {154.5, "Cep", "CEP"},
        {163.5, "Pasaport No", "PASS_NO"},
        {168.5, "Geçerlilik Tarihi", "PASS_EXPIRE"},
        {173.5, "Uyruk", "PASS_UYRUK"},
        {178.5, "Cinsiyet", "PASS_CINSIYET"},
        {189.5, "Tel", "TEL"},
        {194.5, "E-posta", "EMAIL"},
        {199.5, "Adres", "ADRES"},
        {204.5, "Oda No", "ODANO"},
        {209.5, "Geliş Tarihi", "CITARIHI"},
        {214.5, "Ayrılış Tarihi", "COUTTARIHI"},
        {219.5, "Yakını", "YAKINLARI"},
        {224.5, "Tarih", "TARIH"},
        {229.5, "Saat", "SAAT"},
        // The national or personal number of a travel document is kept in PASS_IDNO; the column
        // PASS_NATIONALID is never filled.
        {235.2, "Kişisel No", "PASS_IDNO"},
    };
    return rows;
}

// Text sits 0.4 mm inside its field; with Arial's ascent of 0.905 em a 10 pt line (3.528 mm)
// has its baseline 3.6 mm below the field's top.
constexpr double kInset = 0.4;
constexpr double kBaseline = 3.6;
// The height of every field, and so of every value's data-box.
constexpr double kFieldHeight = 4.6;

// Two decimals without trailing zeros or a bare point: 42.9 gives "42.90" and then "42.9"; 120
// gives "120"; 0 gives "0".
QString mm(double value) {
    return QString::number(value, 'f', 2).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
}

// The placeholder for a column, e.g. "{{TCNO}}"; the column names here are plain ASCII.
QString placeholder(const char* column) {
    return QStringLiteral("{{%1}}").arg(QLatin1String(column));
}

// The box a value stays in: its field less the inset on both sides.
QString box(double x, double y, double width, double height) {
    // Example: the upper value field at x 42.5, y 19.7, 47 by 4.6 gives "42.9 19.7 46.2 4.6".
    return QStringLiteral("%1 %2 %3 %4").arg(mm(x + kInset), mm(y), mm(width - 2 * kInset), mm(height));
}

// Three elements per row: a 36.5 mm grey cell at labelX, the bold label 0.4 mm inside it, and the
// value text 0.4 mm inside its field with its data-box. Both texts share the baseline r.y + 3.6;
// for the "Adı" row at 29.7 that is 33.3. Labels are escaped because they are literal text; the
// value inherits the group's 3.528 size.
QString row(const CardRow& r, double labelX, double valueX, double valueWidth) {
    return QStringLiteral(
               "    <rect x=\"%1\" y=\"%2\" width=\"36.5\" height=\"%3\" fill=\"rgb(240,240,240)\"/>\n"
               "    <text x=\"%4\" y=\"%5\" font-weight=\"bold\">%6</text>\n"
               "    <text x=\"%7\" y=\"%5\" data-box=\"%9\">%8</text>\n")
        .arg(mm(labelX), mm(r.y), mm(kFieldHeight), mm(labelX + kInset), mm(r.y + kBaseline),
             QString::fromUtf8(r.label).toHtmlEscaped(), mm(valueX + kInset), placeholder(r.column),
             box(valueX, r.y, valueWidth, kFieldHeight));
}

// A side's picture under its caption; the file's path is the desk's business, not the guest's card.
QString side(double captionY, const char* caption, const char* pictureColumn, double x, double y,
             double width, double height) {
    // The caption's baseline is captionY + 3.6, and its rule runs 5 mm below captionY across the
    // right column. The image's link is a whole placeholder, so BindCard embeds the file, and its
    // "meet" setting lets the box be narrowed to the picture's shape.
    return QStringLiteral("    <text x=\"%1\" y=\"%2\" font-weight=\"bold\">%3</text>\n"
                          "    <line x1=\"94.7\" y1=\"%4\" x2=\"188.7\" y2=\"%4\" stroke=\"black\" "
                          "stroke-width=\"0.2\"/>\n"
                          "    <image x=\"%5\" y=\"%6\" width=\"%7\" height=\"%8\" "
                          "preserveAspectRatio=\"xMidYMid meet\" xlink:href=\"%9\"/>\n")
        .arg(mm(94.7 + kInset), mm(captionY + kBaseline), QString::fromUtf8(caption), mm(captionY + 5), mm(x),
             mm(y), mm(width), mm(height), placeholder(pictureColumn));
}

} // namespace

QByteArray BuiltInRegistrationCard() {
    // The header band: the name line has a data-box across the whole 8 mm band, so a long name
    // wraps inside it. The record number is right-aligned at 160.5 + 27.7 - 0.4 = 187.8, with its
    // baseline at 9.7 + 3.6 = 13.3.
    QString svg =
        QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<!-- Vizor kayıt kartı. {{SÜTUN}} yerine kaydın KIMLIK tablosundaki o sütunun değeri yazılır;\n"
            "     {{#BASKI_ZAMANI}} baskı tarihi ve saati, {{#SAYFA}} sayfa numarasıdır. xlink:href değeri\n"
            "     {{ONYUZ}} ya da {{ARKAYUZ}} olan resim, o yoldaki dosyadan kutusuna oranı korunarak\n"
            "     yerleştirilir; yol boşsa ya da dosya yoksa resim boş kalır. data-box=\"x y genişlik "
            "yükseklik\"\n"
            "     olan bir metin, değeri tek satıra sığmazsa bu kutunun içinde satırlara bölünür, gerekirse\n"
            "     7 punto'ya kadar küçültülür; yine sığmayanı \"…\" ile kesilir. Ölçüler milimetredir. -->\n"
            "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\"\n"
            "     version=\"1.2\" baseProfile=\"tiny\" width=\"210mm\" height=\"297mm\" viewBox=\"0 0 210 "
            "297\">\n"
            "  <title>Kayıt Kartı</title>\n"
            "  <g transform=\"translate(10,10)\" font-family=\"Arial\" font-size=\"3.528\" fill=\"black\">\n"
            "    <rect x=\"0\" y=\"0\" width=\"190\" height=\"8\" fill=\"rgb(216,216,216)\"/>\n"
            "    <line x1=\"0\" y1=\"8\" x2=\"190\" y2=\"8\" stroke=\"black\" stroke-width=\"0.2\"/>\n"
            "    <text x=\"95\" y=\"5.55\" font-size=\"4.233\" font-weight=\"bold\" text-anchor=\"middle\" "
            "xml:space=\"preserve\" data-box=\"0.4 0 189.2 8\">{{ADI}} {{SOYADI}}  {{BELGETIPI}}</text>\n"
            "    <text x=\"%1\" y=\"%2\" text-anchor=\"end\" xml:space=\"preserve\">Kayıt No : "
            "{{KIMLIKID}}</text>\n")
            .arg(mm(160.5 + 27.7 - kInset), mm(9.7 + kBaseline));
    // Rows are appended in vector order, but their y values, not that order, place them on the
    // card.
    for (const CardRow& r : UpperRows()) {
        svg += row(r, 1, 42.5, 47);
    }
    for (const CardRow& r : LowerRows()) {
        svg += row(r, 1.2, 42.7, 60);
    }
    // Each caption's rule lands at captionY + 5: 24.4 for the front, just above its picture at 26,
    // and 134.4 for the back, above its picture at 136.
    svg += side(19.4, "Ön Yüz", "ONYUZ", 98, 26, 91, 99);
    svg += side(129.4, "Arka Yüz", "ARKAYUZ", 95, 136, 94, 119);
    // The footer stands at the foot of the printable area.
    svg += QStringLiteral(
        "    <line x1=\"0\" y1=\"271\" x2=\"190\" y2=\"271\" stroke=\"black\" stroke-width=\"0.2\"/>\n"
        "    <line x1=\"0\" y1=\"271.6\" x2=\"190\" y2=\"271.6\" stroke=\"black\" stroke-width=\"0.2\"/>\n"
        "    <text x=\"0.4\" y=\"276\">{{#BASKI_ZAMANI}}</text>\n"
        "    <text x=\"189.6\" y=\"276\" text-anchor=\"end\" xml:space=\"preserve\">Page {{#SAYFA}}</text>\n"
        "  </g>\n"
        "</svg>\n");
    // Encoded as UTF-8 to match the declaration at the top, since the labels hold non-ASCII
    // letters.
    return svg.toUtf8();
}
