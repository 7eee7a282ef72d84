#pragma once

#include <QByteArray>
#include <QString>

// Settings and definition files are written in UTF-8; files carried over from a Windows
// installation may be UTF-16 with a byte-order mark or in the Turkish Windows code page 1254.
enum class TextEncoding { Utf8, Utf8Bom, Utf16Le, Utf16Be, Windows1254 };

struct DecodedText {
    QString text;
    TextEncoding encoding = TextEncoding::Utf8;
};

DecodedText DecodeText(const QByteArray& bytes);
// Unicode files stay in their encoding; a code-page file is rewritten as UTF-8.
QByteArray EncodeText(const QString& text, TextEncoding encoding);
