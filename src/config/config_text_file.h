#pragma once

#include "config/text_encoding.h"

#include <QString>

// A settings or definition file edited as a whole text. Writing it back keeps what the operator
// cannot see in an editor: its byte-order mark and its line endings.
class ConfigTextFile {
public:
    // A missing file reads as empty text and is created in UTF-8 when written.
    static ConfigTextFile read(const QString& path);

    const QString& text() const { return text_; }
    // Raises with the file's name when it cannot be written; the old file then stays as it was.
    void write(const QString& path, const QString& editedText) const;

private:
    QString text_;
    TextEncoding encoding_ = TextEncoding::Utf8;
    bool crlf_ = false;
};
