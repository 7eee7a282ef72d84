#pragma once

#include "config/text_encoding.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

// An INI file held as its lines, so that a change touches one line and leaves comments, unknown
// keys, blank lines and the order of everything else as the operator left them.
// Section and key names match without regard to case.
class IniFile {
public:
    // A missing file gives an empty IniFile; an unreadable one an error. A file whose bytes are no
    // text (see DecodedText) loads with decoded() false and refuses to be saved.
    static std::optional<IniFile> load(const QString& path, QString* error);

    bool decoded() const { return decoded_; }

    std::optional<QString> value(const QString& section, const QString& key) const;
    // Section names in file order.
    QStringList sections() const;
    // The key lines of a section in file order: the text before the first "=" and the text after it.
    QList<QPair<QString, QString>> entries(const QString& section) const;
    void setValue(const QString& section, const QString& key, const QString& value);
    // The line (from 1) that holds the key, for messages about it; 0 when there is none.
    int lineOf(const QString& section, const QString& key) const;

    // Writes the whole file through a temporary file and a rename, so a crash or a full disk
    // never leaves it half-written.
    bool save(const QString& path, QString* error) const;

    QString text() const;
    static IniFile fromText(const QString& text, TextEncoding encoding = TextEncoding::Utf8);

private:
    // Index of the section header line, or -1.
    int findSection(const QString& section) const;
    // End of the section that starts at header: the next header line or the end of the file.
    int sectionEnd(int header) const;
    // The key line of key inside [header, end), or -1.
    int findKey(int header, int end, const QString& key) const;

    QStringList lines_;
    QString newline_ = QStringLiteral("\n");
    bool endsWithNewline_ = true;
    TextEncoding encoding_ = TextEncoding::Utf8;
    bool decoded_ = true;
};

// What the operator is told about a settings file that is no text.
QString UndecodableMessage(const QString& path);
