/*
 * Works out how a settings or definition file's bytes are encoded, turns them into text, and turns
 * text back into bytes. DecodeText tries each guess in turn: a UTF-8 mark, a UTF-16 mark in either
 * byte order, unmarked UTF-16 judged by where the zero bytes fall, strict UTF-8, and finally code
 * page 1254 byte by byte. That last step always produces text but flags bytes that do not look
 * like text. EncodeText writes back in the encoding it is given, with its mark, except that
 * code-page text is written as plain UTF-8.
 */
#include "config/text_encoding.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <array>
#include <optional>

namespace {

// Code page 1254 from 0x80 to 0x9F; positions the code page leaves unassigned keep their value.
constexpr std::array<char16_t, 32> kCp1254High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x008E, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x009E, 0x0178};

// Only six bytes from 0xA0 up differ from Latin-1, so every other byte there is used unchanged as
// its code point.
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

// Input shorter than the prefix never matches, so an empty or one-byte file goes on to the later
// checks.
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

// UTF-16 without a byte-order mark: text of this program is mostly ASCII, so every other byte is
// zero. Returns the byte order, or nothing when the bytes do not look like UTF-16.
std::optional<TextEncoding> unmarkedUtf16(const QByteArray& bytes) {
    // An odd length cannot be whole UTF-16 units, and under two units gives too little to count.
    if (bytes.size() < 4 || bytes.size() % 2 != 0) {
        return std::nullopt;
    }
    qsizetype evenZeros = 0;
    qsizetype oddZeros = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == 0) {
            ++(i % 2 == 0 ? evenZeros : oddZeros);
        }
    }
    const qsizetype units = bytes.size() / 2;
    // At least 60% of units must have a zero odd byte and under 10% a zero even byte. For example,
    // with 10 bytes (5 units), at least 3 odd zeros and no even zeros give little-endian.
    if (oddZeros * 10 >= units * 6 && evenZeros * 10 < units) {
        return TextEncoding::Utf16LeNoBom;
    }
    // The same test with the halves swapped gives big-endian.
    if (evenZeros * 10 >= units * 6 && oddZeros * 10 < units) {
        return TextEncoding::Utf16BeNoBom;
    }
    return std::nullopt;
}

// Code page 1254 text holds no control characters but tab and line ends, and none of the five
// positions the code page leaves unassigned.
bool plausibleCodePageText(const QByteArray& bytes) {
    // Rejects at the first offending byte; empty input counts as plausible.
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        const bool control = (b < 0x20 && b != '\t' && b != '\n' && b != '\r') || b == 0x7F;
        const bool unassigned =
            b == 0x81 || b == 0x8D || b == 0x8E || b == 0x8F || b == 0x90 || b == 0x9D || b == 0x9E;
        if (control || unassigned) {
            return false;
        }
    }
    return true;
}

QString decodeUtf16(const QByteArray& bytes, QStringConverter::Encoding order) {
    // Errors are not checked here; whatever the decoder yields is taken as the text.
    QStringDecoder decoder(order, QStringConverter::Flag::Stateless);
    return decoder.decode(bytes);
}

} // namespace

DecodedText DecodeText(const QByteArray& bytes) {
    // A marked file is trusted: the mark is dropped and the rest is decoded without a check.
    if (startsWith(bytes, {0xEF, 0xBB, 0xBF})) {
        return {QString::fromUtf8(bytes.mid(3)), TextEncoding::Utf8Bom};
    }
    if (startsWith(bytes, {0xFF, 0xFE})) {
        return {decodeUtf16(bytes.mid(2), QStringConverter::Utf16LE), TextEncoding::Utf16Le};
    }
    if (startsWith(bytes, {0xFE, 0xFF})) {
        return {decodeUtf16(bytes.mid(2), QStringConverter::Utf16BE), TextEncoding::Utf16Be};
    }
    // Tried before UTF-8 because mostly-ASCII UTF-16 is also valid UTF-8, only full of NUL
    // characters.
    if (const auto utf16 = unmarkedUtf16(bytes)) {
        const auto order =
            *utf16 == TextEncoding::Utf16LeNoBom ? QStringConverter::Utf16LE : QStringConverter::Utf16BE;
        return {decodeUtf16(bytes, order), *utf16};
    }
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bytes);
    // A NUL rejects UTF-8 too, so zero bytes that failed the UTF-16 test end up in the code-page
    // branch, where a NUL counts as a control byte and the result is marked not decoded.
    if (!utf8.hasError() && !text.contains(QChar(0))) {
        return {text, TextEncoding::Utf8};
    }
    // Always gives one character per byte; decoded is false when a control or unassigned byte is
    // found.
    QString cp;
    cp.reserve(bytes.size());
    for (char c : bytes) {
        cp.append(QChar(cp1254ToUnicode(static_cast<unsigned char>(c))));
    }
    return {cp, TextEncoding::Windows1254, plausibleCodePageText(bytes)};
}

QByteArray EncodeText(const QString& text, TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::Utf16Le: {
        QStringEncoder encoder(QStringConverter::Utf16LE);
        // The mark goes ahead of the units so that the next read takes the marked branch again.
        return QByteArray("\xFF\xFE", 2) + QByteArray(encoder.encode(text));
    }
    case TextEncoding::Utf16Be: {
        QStringEncoder encoder(QStringConverter::Utf16BE);
        return QByteArray("\xFE\xFF", 2) + QByteArray(encoder.encode(text));
    }
    case TextEncoding::Utf16LeNoBom: {
        QStringEncoder encoder(QStringConverter::Utf16LE);
        // No mark is written, as in the file that was read; the zero-byte count finds it again
        // next time.
        return encoder.encode(text);
    }
    case TextEncoding::Utf16BeNoBom: {
        QStringEncoder encoder(QStringConverter::Utf16BE);
        return encoder.encode(text);
    }
    case TextEncoding::Utf8Bom:
        return QByteArray("\xEF\xBB\xBF", 3) + text.toUtf8();
    case TextEncoding::Utf8:
    // Both fall through to plain UTF-8 below, so a code-page file is saved as UTF-8 and is read
    // through the UTF-8 branch next time.
    case TextEncoding::Windows1254:
        break;
    }
    return text.toUtf8();
}
