#pragma once

#include <QByteArray>
#include <QString>

// The site's registration card, "Forms/RegCard.svg" below the program folder. It is read for every
// print, so a redesign shows at the next one; when it is missing the built-in card is written there
// first, so deleting it brings the built-in card back.
class CardTemplateFile {
public:
    // programFolder ends with a separator.
    explicit CardTemplateFile(const QString& programFolder);

    const QString& path() const { return path_; }

    // The template's text; folder and file are created when missing. Throws EException when they
    // cannot be created or read. The text is returned as it is, parsed or not: a broken file is the
    // site's and stays untouched.
    QByteArray load() const;
    // Replaces the file in one step. Throws EException, leaving the file as it was, when the text
    // does not parse (with the parser's line and message) or cannot be written.
    void save(const QByteArray& text) const;

private:
    QString folder_;
    QString path_;
};
