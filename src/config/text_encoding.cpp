#include "config/text_encoding.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <array>

namespace {

// Code page 1254 from 0x80 to 0x9F; positions the code page leaves unassigned keep their value.
constexpr std::array<char16_t, 32> kCp1254High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x008E, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x009E, 0x0178};

char16_t cp1254ToUnicode(unsigned char c) {
    if (c < 0x80) {
        return c;
    }
    if (c < 0xA0) {
        return kCp1254High[c - 0x80];
    }
    switch (c) {
    case 0xD0:
        return 0x011E; // Ğ
    case 0xDD:
        return 0x0130; // İ
    case 0xDE:
        return 0x015E; // Ş
    case 0xF0:
        return 0x011F; // ğ
    case 0xFD:
        return 0x0131; // ı
    case 0xFE:
        return 0x015F; // ş
    default:
        return c;
    }
}

bool startsWith(const QByteArray& bytes, std::initializer_list<unsigned char> prefix) {
    if (bytes.size() < static_cast<qsizetype>(prefix.size())) {
        return false;
    }
    qsizetype i = 0;
    for (unsigned char c : prefix) {
        if (static_cast<unsigned char>(bytes[i++]) != c) {
            return false;
        }
    }
    return true;
}

} // namespace

DecodedText DecodeText(const QByteArray& bytes) {
    if (startsWith(bytes, {0xEF, 0xBB, 0xBF})) {
        return {QString::fromUtf8(bytes.mid(3)), TextEncoding::Utf8Bom};
    }
    if (startsWith(bytes, {0xFF, 0xFE})) {
        QStringDecoder decoder(QStringConverter::Utf16LE);
        return {decoder.decode(bytes.mid(2)), TextEncoding::Utf16Le};
    }
    if (startsWith(bytes, {0xFE, 0xFF})) {
        QStringDecoder decoder(QStringConverter::Utf16BE);
        return {decoder.decode(bytes.mid(2)), TextEncoding::Utf16Be};
    }
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError()) {
        return {text, TextEncoding::Utf8};
    }
    QString cp;
    cp.reserve(bytes.size());
    for (char c : bytes) {
        cp.append(QChar(cp1254ToUnicode(static_cast<unsigned char>(c))));
    }
    return {cp, TextEncoding::Windows1254};
}

QByteArray EncodeText(const QString& text, TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::Utf16Le: {
        QStringEncoder encoder(QStringConverter::Utf16LE);
        return QByteArray("\xFF\xFE", 2) + QByteArray(encoder.encode(text));
    }
    case TextEncoding::Utf16Be: {
        QStringEncoder encoder(QStringConverter::Utf16BE);
        return QByteArray("\xFE\xFF", 2) + QByteArray(encoder.encode(text));
    }
    case TextEncoding::Utf8Bom:
        return QByteArray("\xEF\xBB\xBF", 3) + text.toUtf8();
    case TextEncoding::Utf8:
    case TextEncoding::Windows1254:
        break;
    }
    return text.toUtf8();
}
