#include "output/card_binding.h"

#include "core/eexception.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

const QRegularExpression& PlaceholderPattern() {
    static const QRegularExpression pattern(QStringLiteral(R"(\{\{\s*(#?[A-Za-z0-9_]+)\s*\}\})"));
    return pattern;
}

const QRegularExpression& WholePlaceholderPattern() {
    static const QRegularExpression pattern(QStringLiteral(R"(^\s*\{\{\s*([A-Za-z0-9_]+)\s*\}\}\s*$)"));
    return pattern;
}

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

QString Fill(const QString& text, const CardValues& values) {
    if (!text.contains(QLatin1String("{{"))) {
        return text;
    }
    QString filled;
    qsizetype done = 0;
    for (auto it = PlaceholderPattern().globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        filled += QStringView(text).mid(done, match.capturedStart() - done);
        filled += ValueOf(match.captured(1), values, match.captured(0));
        done = match.capturedEnd();
    }
    filled += QStringView(text).mid(done);
    return filled;
}

bool IsImage(const QXmlStreamReader& reader) {
    const QStringView name = reader.qualifiedName();
    return name == QLatin1String("image") || name.endsWith(QLatin1String(":image"));
}

bool IsLink(QStringView attribute) {
    return attribute == QLatin1String("xlink:href") || attribute == QLatin1String("href");
}

// The column an image's link names as its only content; empty when the link is anything else.
QString PictureColumn(const QXmlStreamAttributes& attributes) {
    for (const QXmlStreamAttribute& a : attributes) {
        if (IsLink(a.qualifiedName())) {
            const QRegularExpressionMatch match = WholePlaceholderPattern().match(a.value());
            return match.hasMatch() ? match.captured(1).toUpper() : QString();
        }
    }
    return {};
}

struct Picture {
    QByteArray bytes;
    QByteArray format;
    QSize size;
};

std::optional<Picture> ReadPicture(const QString& path) {
    if (path.trimmed().isEmpty()) {
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    Picture picture{file.readAll(), {}, {}};
    QBuffer buffer(&picture.bytes);
    QImageReader reader(&buffer);
    picture.format = reader.format();
    // A picture in SVG would be a card template of its own; only raster pictures are placed.
    if (picture.format.isEmpty() || picture.format.startsWith("svg")) {
        return std::nullopt;
    }
    picture.size = reader.size();
    if (picture.size.isEmpty()) {
        return std::nullopt;
    }
    return picture;
}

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
    const auto x = Number(attributes, QLatin1String("x"), 0);
    const auto y = Number(attributes, QLatin1String("y"), 0);
    const auto width = Number(attributes, QLatin1String("width"), -1);
    const auto height = Number(attributes, QLatin1String("height"), -1);
    const bool stretch =
        attributes.value(QLatin1String("preserveAspectRatio")).trimmed() == QLatin1String("none");
    QRectF box;
    if (!stretch && x && y && width && height && *width > 0 && *height > 0) {
        const QSizeF fitted = QSizeF(picture.size).scaled(*width, *height, Qt::KeepAspectRatio);
        box = QRectF(*x + (*width - fitted.width()) / 2, *y + (*height - fitted.height()) / 2, fitted.width(),
                     fitted.height());
    }
    const QString link =
        QStringLiteral("data:image/%1;base64,%2")
            .arg(QString::fromLatin1(picture.format), QString::fromLatin1(picture.bytes.toBase64()));
    QXmlStreamAttributes placed;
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
    if (box.isValid()) {
        for (const char* name : {"x", "y"}) {
            if (!attributes.hasAttribute(QLatin1String(name))) {
                placed.append(QLatin1String(name), QString::number(name[0] == 'x' ? box.x() : box.y()));
            }
        }
    }
    return placed;
}

CardTemplateError ErrorOf(const QXmlStreamReader& reader) {
    return {reader.lineNumber(), reader.columnNumber(), reader.errorString()};
}

CardTemplateError NotSvg(const QXmlStreamReader& reader) {
    return {reader.lineNumber(), reader.columnNumber(),
            QStringLiteral("kök öğe <svg> değil, <%1>").arg(reader.qualifiedName())};
}

bool IsSvgRoot(const QXmlStreamReader& reader) {
    const QStringView name = reader.qualifiedName();
    return name == QLatin1String("svg") || name.endsWith(QLatin1String(":svg"));
}

} // namespace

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
    if (reader.hasError()) {
        return ErrorOf(reader);
    }
    return std::nullopt;
}

QString DescribeTemplateError(const CardTemplateError& error) {
    return QStringLiteral("Satır %1, sütun %2: %3").arg(error.line).arg(error.column).arg(error.message);
}

QByteArray BindCard(const QByteArray& svg, const CardValues& values) {
    QByteArray bound;
    bound.reserve(svg.size() + svg.size() / 4);
    QXmlStreamReader reader(svg);
    // Prefixed names and namespace declarations pass through as written.
    reader.setNamespaceProcessing(false);
    QXmlStreamWriter writer(&bound);
    bool rootSeen = false;
    auto fail = [](const CardTemplateError& error) {
        RaiseError(QStringLiteral("Kayıt kartı şablonu okunamadı.\n%1").arg(DescribeTemplateError(error)));
    };
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            if (!rootSeen) {
                rootSeen = true;
                if (!IsSvgRoot(reader)) {
                    fail(NotSvg(reader));
                }
            }
            QXmlStreamAttributes attributes = reader.attributes();
            if (IsImage(reader)) {
                const QString column = PictureColumn(attributes);
                if (!column.isEmpty()) {
                    const std::optional<Picture> picture = ReadPicture(values.fields.value(column));
                    if (!picture) {
                        reader.skipCurrentElement();
                        continue;
                    }
                    attributes = PlacePicture(attributes, *picture);
                }
            }
            writer.writeStartElement(reader.qualifiedName().toString());
            for (const QXmlStreamAttribute& a : std::as_const(attributes)) {
                writer.writeAttribute(a.qualifiedName().toString(), Fill(a.value().toString(), values));
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            writer.writeEndElement();
            break;
        case QXmlStreamReader::Characters:
            if (reader.isCDATA()) {
                writer.writeCDATA(Fill(reader.text().toString(), values));
            } else {
                writer.writeCharacters(Fill(reader.text().toString(), values));
            }
            break;
        case QXmlStreamReader::Invalid:
            break;
        default:
            writer.writeCurrentToken(reader);
            break;
        }
    }
    if (reader.hasError()) {
        fail(ErrorOf(reader));
    }
    return bound;
}
