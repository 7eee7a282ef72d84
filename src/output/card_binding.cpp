/*
 * Fills an SVG card template with one record's values by streaming it token by token from a
 * QXmlStreamReader into a QXmlStreamWriter, replacing {{NAME}} placeholders in character data and
 * attribute values. Start elements go through CopyStartElement, which derives each element's font
 * from its parent's, lays a text with a data-box out through FitCardText, and embeds or drops an
 * image whose link is a single placeholder. A stack of fonts gains one entry per element left open
 * and loses one per end element, so elements consumed whole never push. FindTemplateError runs the
 * same parse without writing, so a template can be rejected before it is stored.
 */
#include "output/card_binding.h"

#include "core/eexception.h"
#include "output/card_text_fit.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>
#include <vector>

namespace {

// Group 1 is the name: letters, digits and underscores with an optional leading '#'. Blanks inside
// the braces are allowed, so "{{ ADI }}" captures "ADI". The pattern is compiled once, on first
// use.
const QRegularExpression& PlaceholderPattern() {
    static const QRegularExpression pattern(QStringLiteral(R"(\{\{\s*(#?[A-Za-z0-9_]+)\s*\}\})"));
    return pattern;
}

// Anchored to the whole value and without '#', so "  {{onyuz}} " matches, while "{{#SAYFA}}" or
// "x{{ONYUZ}}" never name a picture column.
const QRegularExpression& WholePlaceholderPattern() {
    static const QRegularExpression pattern(QStringLiteral(R"(^\s*\{\{\s*([A-Za-z0-9_]+)\s*\}\}\s*$)"));
    return pattern;
}

// The two reserved names match only in this exact spelling; any other name, "#sayfa" included, is
// upper-cased and looked up among the columns. An unknown name yields asWritten, the whole match
// with its braces and blanks, so the placeholder stays visible on the card.
QString ValueOf(const QString& name, const CardValues& values, const QString& asWritten) {
    if (name == QLatin1String("#BASKI_ZAMANI")) {
        return values.printedAt.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    }
    if (name == QLatin1String("#SAYFA")) {
        return QString::number(values.page);
    }
    const auto field = values.fields.constFind(name.toUpper());
    return field == values.fields.cend() ? asWritten : field.value();
}

// Builds the result from the pieces between matches: "Ad: {{ADI}}!" with ADI="Ali" gives "Ad: " +
// "Ali" + "!". Values go in unescaped here; the writer escapes them when they are written out.
QString Fill(const QString& text, const CardValues& values) {
    // Most texts hold no placeholder and are returned without running the pattern.
    if (!text.contains(QLatin1String("{{"))) {
        return text;
    }
    QString filled;
    qsizetype done = 0;
    for (auto it = PlaceholderPattern().globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        filled += QStringView(text).mid(done, match.capturedStart() - done);
        filled += ValueOf(match.captured(1), values, match.captured(0));
        // done is the end of the last match, so the next pass copies from there.
        done = match.capturedEnd();
    }
    // The tail after the last match, or the whole text when nothing matched.
    filled += QStringView(text).mid(done);
    return filled;
}

// Namespace processing is off, so names arrive as written; a prefixed name such as "svg:image" is
// recognised by its suffix.
bool IsImage(const QXmlStreamReader& reader) {
    const QStringView name = reader.qualifiedName();
    return name == QLatin1String("image") || name.endsWith(QLatin1String(":image"));
}

// Compared with the qualified name as written, so only these two spellings count as a link.
bool IsLink(QStringView attribute) {
    return attribute == QLatin1String("xlink:href") || attribute == QLatin1String("href");
}

// The column an image's link names as its only content; empty when the link is anything else.
QString PictureColumn(const QXmlStreamAttributes& attributes) {
    // Only the first link attribute is examined; the returned column is upper-cased to match the
    // CardValues keys.
    for (const QXmlStreamAttribute& a : attributes) {
        if (IsLink(a.qualifiedName())) {
            const QRegularExpressionMatch match = WholePlaceholderPattern().match(a.value());
            return match.hasMatch() ? match.captured(1).toUpper() : QString();
        }
    }
    return {};
}

// A picture file read whole: its bytes, the format QImageReader detects from them, and its pixel
// size.
struct Picture {
    QByteArray bytes;
    QByteArray format;
    QSize size;
};

// Empty on a blank path, a file that cannot be opened, an undetected or SVG format, or a size the
// reader cannot give.
std::optional<Picture> ReadPicture(const QString& path) {
    if (path.trimmed().isEmpty()) {
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    Picture picture{file.readAll(), {}, {}};
    // The reader works over the bytes in memory, so the file is read once and the same bytes are
    // later embedded.
    QBuffer buffer(&picture.bytes);
    QImageReader reader(&buffer);
    picture.format = reader.format();
    // A picture in SVG would be a card template of its own; only raster pictures are placed.
    if (picture.format.isEmpty() || picture.format.startsWith("svg")) {
        return std::nullopt;
    }
    // An invalid size counts as empty and rejects the picture.
    picture.size = reader.size();
    if (picture.size.isEmpty()) {
        return std::nullopt;
    }
    return picture;
}

// Three cases: a missing attribute gives absent, a plain number gives its value, and anything
// else, such as "50mm", gives nullopt.
std::optional<double> Number(const QXmlStreamAttributes& attributes, QLatin1String name, double absent) {
    if (!attributes.hasAttribute(name)) {
        return absent;
    }
    bool ok = false;
    const double value = attributes.value(name).toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

// The image's attributes with the picture embedded and its box narrowed to the picture's shape.
QXmlStreamAttributes PlacePicture(const QXmlStreamAttributes& attributes, const Picture& picture) {
    // A missing x or y is 0, as in SVG; a missing width or height is -1, so it fails the positive
    // check below.
    const auto x = Number(attributes, QLatin1String("x"), 0);
    const auto y = Number(attributes, QLatin1String("y"), 0);
    const auto width = Number(attributes, QLatin1String("width"), -1);
    const auto height = Number(attributes, QLatin1String("height"), -1);
    const bool stretch =
        attributes.value(QLatin1String("preserveAspectRatio")).trimmed() == QLatin1String("none");
    QRectF box;
    // The box is narrowed only when every number parses and the image does not stretch. Example: a
    // 91 by 99 box at y 26 with a 400 by 300 picture scales to 91 by 68.25, so y moves down by (99
    // - 68.25) / 2 = 15.375 to 41.375.
    if (!stretch && x && y && width && height && *width > 0 && *height > 0) {
        const QSizeF fitted = QSizeF(picture.size).scaled(*width, *height, Qt::KeepAspectRatio);
        box = QRectF(*x + (*width - fitted.width()) / 2, *y + (*height - fitted.height()) / 2, fitted.width(),
                     fitted.height());
    }
    // The format name QImageReader gave, such as "png", becomes the MIME subtype of the data URL.
    const QString link =
        QStringLiteral("data:image/%1;base64,%2")
            .arg(QString::fromLatin1(picture.format), QString::fromLatin1(picture.bytes.toBase64()));
    QXmlStreamAttributes placed;
    // Attributes keep their order: the link gets the data URL, the four geometry attributes get
    // the narrowed box when there is one, and all others, preserveAspectRatio included, are copied
    // unchanged.
    for (const QXmlStreamAttribute& a : attributes) {
        const QStringView name = a.qualifiedName();
        if (IsLink(name)) {
            placed.append(name.toString(), link);
        } else if (box.isValid() && name == QLatin1String("x")) {
            placed.append(name.toString(), QString::number(box.x()));
        } else if (box.isValid() && name == QLatin1String("y")) {
            placed.append(name.toString(), QString::number(box.y()));
        } else if (box.isValid() && name == QLatin1String("width")) {
            placed.append(name.toString(), QString::number(box.width()));
        } else if (box.isValid() && name == QLatin1String("height")) {
            placed.append(name.toString(), QString::number(box.height()));
        } else {
            placed.append(a);
        }
    }
    // A missing x or y was taken as 0 above, but the centred box may sit elsewhere, so it is
    // added. Width and height cannot be missing here, since their default fails the positive
    // check.
    if (box.isValid()) {
        for (const char* name : {"x", "y"}) {
            if (!attributes.hasAttribute(QLatin1String(name))) {
                placed.append(QLatin1String(name), QString::number(name[0] == 'x' ? box.x() : box.y()));
            }
        }
    }
    return placed;
}

bool IsText(const QXmlStreamReader& reader) {
    const QStringView name = reader.qualifiedName();
    return name == QLatin1String("text") || name.endsWith(QLatin1String(":text"));
}

// The font an element's text is drawn with: its own attributes over its parent's.
CardFont FontOf(const QXmlStreamAttributes& attributes, CardFont font) {
    // The parent's font arrives by value, and only the attributes present on this element replace
    // its parts. minimumSize is never touched, so the root's value reaches every descendant.
    // font-family keeps the first family without quotes, so "'Liberation Sans', Arial" gives
    // "Liberation Sans". font-size counts only as a bare positive number, so "12px" keeps the
    // parent's size. Any font-weight other than bold, bolder or a number of 600 or more clears
    // bold.
    if (const QStringView family = attributes.value(QLatin1String("font-family")); !family.isEmpty()) {
        font.family = family.toString().section(u',', 0, 0).trimmed().remove(u'\'').remove(u'"');
    }
    bool ok = false;
    if (const double size = attributes.value(QLatin1String("font-size")).toDouble(&ok); ok && size > 0) {
        font.size = size;
    }
    if (const QStringView weight = attributes.value(QLatin1String("font-weight")); !weight.isEmpty()) {
        font.bold =
            weight == QLatin1String("bold") || weight == QLatin1String("bolder") || weight.toInt() >= 600;
    }
    return font;
}

// The area a text's value must stay in: data-box="x y width height".
std::optional<QRectF> TextBox(const QXmlStreamAttributes& attributes) {
    // The numbers must be separated by spaces only. Commas, a count other than four, or any value
    // that is not a plain number yield nullopt, and the text is then copied like any other.
    const QStringList parts =
        attributes.value(QLatin1String("data-box")).toString().split(u' ', Qt::SkipEmptyParts);
    if (parts.size() != 4) {
        return std::nullopt;
    }
    double numbers[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        numbers[i] = parts[i].toDouble(&ok);
        if (!ok) {
            return std::nullopt;
        }
    }
    return QRectF(numbers[0], numbers[1], numbers[2], numbers[3]);
}

// Writes each attribute with its value filled, skipping those whose qualified name is in leftOut.
void WriteAttributes(QXmlStreamWriter& writer, const QXmlStreamAttributes& attributes,
                     const CardValues& values, std::initializer_list<const char*> leftOut) {
    for (const QXmlStreamAttribute& a : attributes) {
        const QStringView name = a.qualifiedName();
        if (std::none_of(leftOut.begin(), leftOut.end(),
                         [&](const char* out) { return name == QLatin1String(out); })) {
            writer.writeAttribute(name.toString(), Fill(a.value().toString(), values));
        }
    }
}

// A text with a box: as written when its value fits on one line, else a group of one text per line,
// at the size that lets them all fit the box.
void WriteBoxedText(QXmlStreamWriter& writer, const QString& element, const QXmlStreamAttributes& attributes,
                    const QString& text, const CardFont& font, const QRectF& box, const CardValues& values) {
    // No lines means the value fits on one line as it is, or no measuring was possible; the text
    // is then written as one element without its data-box.
    const FittedText fitted = FitCardText(text, font, box);
    if (fitted.lines.isEmpty()) {
        writer.writeStartElement(element);
        WriteAttributes(writer, attributes, values, {"data-box"});
        writer.writeCharacters(text);
        writer.writeEndElement();
        return;
    }
    // The group keeps the text's other attributes, such as fill, font-family or text-anchor, for
    // its lines to inherit; x, y and font-size are dropped because each line sets its own.
    writer.writeStartElement(QStringLiteral("g"));
    WriteAttributes(writer, attributes, values, {"data-box", "x", "y", "font-size"});
    // The element's own x as written, else the box's left edge; every line starts at it.
    const QString x = attributes.hasAttribute(QLatin1String("x"))
                          ? attributes.value(QLatin1String("x")).toString()
                          : QString::number(box.left());
    for (int i = 0; i < fitted.lines.size(); ++i) {
        writer.writeStartElement(element);
        writer.writeAttribute(QStringLiteral("x"), x);
        // Baselines and size are written with three decimals.
        writer.writeAttribute(QStringLiteral("y"), QString::number(fitted.baselines[i], 'f', 3));
        writer.writeAttribute(QStringLiteral("font-size"), QString::number(fitted.size, 'f', 3));
        writer.writeCharacters(fitted.lines[i]);
        writer.writeEndElement();
    }
    writer.writeEndElement();
}

// One element's start, filled; a text with a box is written whole, a picture that cannot be read is left
// out. `fonts` holds the font of every element still open.
void CopyStartElement(QXmlStreamReader& reader, QXmlStreamWriter& writer, const CardValues& values,
                      std::vector<CardFont>& fonts) {
    // fonts.back() is the parent's font. The stack is never empty, as BindCard starts it with one
    // entry for outside the root.
    QXmlStreamAttributes attributes = reader.attributes();
    const CardFont font = FontOf(attributes, fonts.back());
    // A boxed text pushes no font: readElementText consumes its end element, so BindCard never
    // sees it.
    if (const std::optional<QRectF> box = IsText(reader) ? TextBox(attributes) : std::nullopt) {
        const QString element = reader.qualifiedName().toString();
        // Child elements such as tspan are dropped, and only their text is kept, then filled as
        // one string.
        const QString text = Fill(reader.readElementText(QXmlStreamReader::IncludeChildElements), values);
        WriteBoxedText(writer, element, attributes, text, font, *box, values);
        return;
    }
    if (IsImage(reader)) {
        const QString column = PictureColumn(attributes);
        // A link that is not a single placeholder leaves the image as written.
        if (!column.isEmpty()) {
            // A column missing from the values gives an empty path, which ReadPicture rejects.
            const std::optional<Picture> picture = ReadPicture(values.fields.value(column));
            if (!picture) {
                // The image and anything inside it are dropped; no font is pushed, since its end
                // element is consumed here.
                reader.skipCurrentElement();
                return;
            }
            attributes = PlacePicture(attributes, *picture);
        }
    }
    // Pushed for every element left open, so that the EndElement case in BindCard can pop it.
    fonts.push_back(font);
    writer.writeStartElement(reader.qualifiedName().toString());
    WriteAttributes(writer, attributes, values, {});
}

CardTemplateError ErrorOf(const QXmlStreamReader& reader) {
    // The position and message of the reader's current error.
    return {reader.lineNumber(), reader.columnNumber(), reader.errorString()};
}

CardTemplateError NotSvg(const QXmlStreamReader& reader) {
    // Reports where the root starts, naming the root element found.
    return {reader.lineNumber(), reader.columnNumber(),
            QStringLiteral("kök öğe <svg> değil, <%1>").arg(reader.qualifiedName())};
}

// 7 pt in the template's own units: the root's width (with its unit) against its viewBox. A template
// that states neither is taken in pixels, as SVG does.
double MinimumTextSize(const QXmlStreamAttributes& root) {
    constexpr double kMinimumPoints = 7;
    // Only digits and dots, with one of five units or none; "100%" or "20em" do not match and fall
    // back to pixels.
    static const QRegularExpression length(QStringLiteral("^\\s*([0-9.]+)\\s*(mm|cm|in|pt|px)?\\s*$"));
    const QRegularExpressionMatch width = length.match(root.value(QLatin1String("width")));
    const QStringList viewBox = root.value(QLatin1String("viewBox"))
                                    .toString()
                                    .split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts);
    const double pixelsPerPoint = 96.0 / 72;
    // Without a usable width or a positive viewBox width the units cannot be related, so 7 pt is
    // returned in pixels: 7 × 96 / 72 = 9.333.
    if (!width.hasMatch() || viewBox.size() != 4 || viewBox[2].toDouble() <= 0 ||
        width.captured(1).toDouble() <= 0) {
        return kMinimumPoints * pixelsPerPoint;
    }
    const QString unit = width.captured(2);
    // Points in one unit of the width; a bare number or px counts as a pixel, which is 0.75 pt.
    const double pointsPerUnit = unit == QLatin1String("mm")   ? 72 / 25.4
                                 : unit == QLatin1String("cm") ? 72 / 2.54
                                 : unit == QLatin1String("in") ? 72
                                 : unit == QLatin1String("pt") ? 1
                                                               : 1 / pixelsPerPoint;
    const double widthPoints = width.captured(1).toDouble() * pointsPerUnit;
    // Built-in card: width "210mm" is 210 × 72 / 25.4 = 595.28 pt over a viewBox 210 wide, so 7 ×
    // 210 / 595.28 = 2.469 units, equal to CardFont's default minimum.
    return kMinimumPoints * viewBox[2].toDouble() / widthPoints;
}

bool IsSvgRoot(const QXmlStreamReader& reader) {
    // Any prefix is accepted for the root, matching how IsImage and IsText read names.
    const QStringView name = reader.qualifiedName();
    return name == QLatin1String("svg") || name.endsWith(QLatin1String(":svg"));
}

} // namespace

// Reads the whole text with the same reader setting as BindCard, so a template it accepts parses
// there too. Only the first start element must be svg; the rest only has to be well-formed.
std::optional<CardTemplateError> FindTemplateError(const QByteArray& svg) {
    QXmlStreamReader reader(svg);
    reader.setNamespaceProcessing(false);
    bool rootSeen = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && !rootSeen) {
            rootSeen = true;
            if (!IsSvgRoot(reader)) {
                return NotSvg(reader);
            }
        }
    }
    // Malformed XML anywhere stops the reader with an error, which is reported with its position.
    if (reader.hasError()) {
        return ErrorOf(reader);
    }
    return std::nullopt;
}

QString DescribeTemplateError(const CardTemplateError& error) {
    return QStringLiteral("Satır %1, sütun %2: %3").arg(error.line).arg(error.column).arg(error.message);
}

// Copies the template into a fresh buffer, filling it on the way; a quarter extra is reserved for
// values longer than their placeholders.
QByteArray BindCard(const QByteArray& svg, const CardValues& values) {
    QByteArray bound;
    bound.reserve(svg.size() + svg.size() / 4);
    QXmlStreamReader reader(svg);
    // Prefixed names and namespace declarations pass through as written.
    reader.setNamespaceProcessing(false);
    QXmlStreamWriter writer(&bound);
    bool rootSeen = false;
    // fail raises through RaiseError, so a template that does not parse yields the error rather
    // than a partial card.
    auto fail = [](const CardTemplateError& error) {
        RaiseError(QStringLiteral("Kayıt kartı şablonu okunamadı.\n%1").arg(DescribeTemplateError(error)));
    };
    // The font of each open element, for the texts that must fit their boxes.
    std::vector<CardFont> fonts{CardFont{}};
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            if (!rootSeen) {
                rootSeen = true;
                if (!IsSvgRoot(reader)) {
                    fail(NotSvg(reader));
                }
                // Set before CopyStartElement copies it, so the root and all its descendants
                // inherit the minimum in the template's own units.
                fonts.back().minimumSize = MinimumTextSize(reader.attributes());
            }
            CopyStartElement(reader, writer, values, fonts);
            break;
        }
        case QXmlStreamReader::EndElement:
            // Only elements that pushed a font reach this case; boxed texts and dropped images
            // consumed their own end element.
            writer.writeEndElement();
            fonts.pop_back();
            break;
        case QXmlStreamReader::Characters:
            // Character data and CDATA both receive filled values and keep their kind; whitespace
            // between elements passes through Fill unchanged.
            if (reader.isCDATA()) {
                writer.writeCDATA(Fill(reader.text().toString(), values));
            } else {
                writer.writeCharacters(Fill(reader.text().toString(), values));
            }
            break;
        // Invalid comes with an error; atEnd is then true, and the error is raised after the loop.
        case QXmlStreamReader::Invalid:
            break;
        default:
            // Everything else, such as the XML declaration, comments and processing instructions,
            // is copied as written, so placeholders inside comments stay unfilled.
            writer.writeCurrentToken(reader);
            break;
        }
    }
    // Raised after the loop, so a parse error anywhere discards the partial output.
    if (reader.hasError()) {
        fail(ErrorOf(reader));
    }
    return bound;
}
