#include "config/ini_file.h"
#include "config/settings.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

namespace {

TEST(IniFile, KeepsCommentsUnknownKeysAndOrderWhenAKeyChanges) {
    const QString original = QStringLiteral("; operator's note\r\n"
                                            "[Common]\r\n"
                                            "Unknown Key=keep me\r\n"
                                            "Tarih Ayiraci=/\r\n"
                                            "\r\n"
                                            "[Other]\r\n"
                                            "A=1\r\n");
    IniFile ini = IniFile::fromText(original);
    ini.setValue(QStringLiteral("COMMON"), QStringLiteral("tarih ayiraci"), QStringLiteral("-"));
    ini.setValue(QStringLiteral("common"), QStringLiteral("New"), QStringLiteral("x"));
    ini.setValue(QStringLiteral("Yeni Bölüm"), QStringLiteral("Anahtar"), QString());
    EXPECT_EQ(ini.text(), QStringLiteral("; operator's note\r\n"
                                         "[Common]\r\n"
                                         "Unknown Key=keep me\r\n"
                                         "Tarih Ayiraci=-\r\n"
                                         "New=x\r\n"
                                         "\r\n"
                                         "[Other]\r\n"
                                         "A=1\r\n"
                                         "\r\n"
                                         "[Yeni Bölüm]\r\n"
                                         "Anahtar=\r\n"));
}

TEST(IniFile, MatchesSectionsAndKeysWithoutRegardToCase) {
    const IniFile ini = IniFile::fromText(QStringLiteral("[gorunum]\nDEBUG AKTIF= 1 \n;x=2\n"));
    EXPECT_EQ(ini.value(QStringLiteral("Gorunum"), QStringLiteral("Debug Aktif")), QStringLiteral("1"));
    EXPECT_FALSE(ini.value(QStringLiteral("Gorunum"), QStringLiteral(";x")).has_value());
    EXPECT_FALSE(ini.value(QStringLiteral("Other"), QStringLiteral("Debug Aktif")).has_value());
}

TEST(TextEncoding, ReadsUtf8Utf16AndCodePage1254) {
    const QString turkish = QStringLiteral("Şişli İğdır ç");
    struct Case {
        QByteArray bytes;
        TextEncoding encoding;
    };
    const Case cases[] = {
        {turkish.toUtf8(), TextEncoding::Utf8},
        {EncodeText(turkish, TextEncoding::Utf8Bom), TextEncoding::Utf8Bom},
        {EncodeText(turkish, TextEncoding::Utf16Le), TextEncoding::Utf16Le},
        {EncodeText(turkish, TextEncoding::Utf16Be), TextEncoding::Utf16Be},
        {QByteArray("\xDE\x69\xFE\x6C\x69\x20\xDD\xF0\x64\xFD\x72\x20\xE7"), TextEncoding::Windows1254},
    };
    for (const Case& c : cases) {
        const DecodedText decoded = DecodeText(c.bytes);
        EXPECT_EQ(decoded.text, turkish);
        EXPECT_EQ(decoded.encoding, c.encoding);
    }
}

} // namespace
