#pragma once

#include <QByteArray>
#include <QString>

// Settings and definition files are written in UTF-8; files carried over from a Windows
// installation may be UTF-16 (with or without a byte-order mark) or in the Turkish Windows code
// page 1254.
enum class TextEncoding { Utf8, Utf8Bom, Utf16Le, Utf16Be, Utf16LeNoBom, Utf16BeNoBom, Windows1254 };

struct DecodedText {
    QString text;
    TextEncoding encoding = TextEncoding::Utf8;
    // False when the bytes are no text in any of the encodings above (binary data, a damaged file):
    // text then holds a best effort, and the file must not be written back from it.
    bool decoded = true;
};

DecodedText DecodeText(const QByteArray& bytes);
// Unicode files stay in their encoding; a code-page file is rewritten as UTF-8.
QByteArray EncodeText(const QString& text, TextEncoding encoding);
