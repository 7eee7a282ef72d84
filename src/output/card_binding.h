#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <optional>

// What a registration card is filled with.
struct CardValues {
    // Texts by column name of KIMLIK (upper case); a template may name columns in any case.
    QHash<QString, QString> fields;
    QDateTime printedAt;
    int page = 1;
};

// Where and why a template does not parse.
struct CardTemplateError {
    qint64 line = 0;
    qint64 column = 0;
    QString message;
};

// Empty when the text is well-formed XML with an <svg> root.
std::optional<CardTemplateError> FindTemplateError(const QByteArray& svg);
// "Satır 12, sütun 5: <the parser's message>"
QString DescribeTemplateError(const CardTemplateError& error);

// The template with its placeholders filled:
// - "{{NAME}}" in any text or attribute becomes the XML-escaped value of column NAME;
//   "{{#BASKI_ZAMANI}}" the print date and time, "{{#SAYFA}}" the page number; a name that is
//   neither stays as written, so a misspelt placeholder shows on the card.
// - an <image> whose link is one placeholder ("{{ONYUZ}}") takes the picture file the column names,
//   embedded into the card and fitted into the image's box keeping its aspect ratio (unless the
//   image asks for preserveAspectRatio="none"); an empty path, a missing or unreadable file leaves
//   the image out.
// Throws EException with the parser's line and message when the template does not parse.
QByteArray BindCard(const QByteArray& svg, const CardValues& values);
