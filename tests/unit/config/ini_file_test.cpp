/*
 * Checks the settings-file layer from three sides: IniFile edits a file's text in place and reads
 * values with case-blind matching, DecodeText and EncodeText detect and round-trip the byte
 * encodings a settings file may be in, and Settings ties them to a real file on disk. The last
 * test follows one file from start to end: it is read while it cannot be decoded, warned about
 * once and left unchanged on disk, and on the first write it is replaced while its undecodable
 * bytes are moved to a .bak file beside it.
 */
#include "config/ini_file.h"
#include "config/settings.h"
#include "support/temp_home.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Section "COMMON" and key "tarih ayiraci" find [Common] and Tarih Ayiraci regardless of case, and
// the line keeps its stored spelling. A new key goes after the section's last key, above its blank
// line. An unknown section is added at the end after a blank line. All of these use the file's
// CRLF endings, and an empty value still writes "Anahtar=".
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
    // The value is trimmed of its surrounding spaces, and a line starting with ';' is a comment,
    // so ";x" is no key.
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
        {EncodeText(turkish, TextEncoding::Utf16LeNoBom), TextEncoding::Utf16LeNoBom},
        {EncodeText(turkish, TextEncoding::Utf16BeNoBom), TextEncoding::Utf16BeNoBom},
        {QByteArray("\xDE\x69\xFE\x6C\x69\x20\xDD\xF0\x64\xFD\x72\x20\xE7"), TextEncoding::Windows1254},
    };
    for (const Case& c : cases) {
        const DecodedText decoded = DecodeText(c.bytes);
        EXPECT_EQ(decoded.text, turkish);
        EXPECT_EQ(decoded.encoding, c.encoding);
        EXPECT_TRUE(decoded.decoded);
        if (c.encoding != TextEncoding::Windows1254) { // a code-page file is written back in UTF-8
            // Every other encoding must give back the exact bytes, including whether a BOM was
            // there.
            EXPECT_EQ(EncodeText(decoded.text, decoded.encoding), c.bytes);
        }
    }
}

TEST(TextEncoding, BytesThatAreNoTextAreNotTakenForCodePageText) {
    QByteArray noise;
    // 73 is odd, so it shares no factor with 256, and the 512 bytes hold every byte value exactly
    // twice.
    for (int i = 0; i < 512; ++i) {
        noise.append(static_cast<char>((i * 73 + 11) % 256));
    }
    EXPECT_FALSE(DecodeText(noise).decoded);
    // The explicit length of 16 keeps the two NULs and the 0x01: 9 bytes of "[Common]\n", 4 of
    // "A=1\n" and 3 control bytes. Text that starts like a settings file is still refused.
    EXPECT_FALSE(DecodeText(QByteArray("[Common]\nA=1\n\0\0\x01", 16)).decoded);
}

TEST(Settings, AFileThatIsNoTextIsLeftAloneUntilTheOperatorSavesAndThenKeptAside) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Vizor.Ini"));
    QByteArray noise;
    for (int i = 0; i < 512; ++i) {
        noise.append(static_cast<char>((i * 73 + 11) % 256));
    }
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(noise);
    }
    QStringList messages;
    const Settings settings(dir.path(), [&](const QString& m) { messages << m; });
    EXPECT_EQ(settings.ReadSetting(kMainSettings, QStringLiteral("Common"), QStringLiteral("A"),
                                   QStringLiteral("1")),
              QStringLiteral("1"));
    settings.ReadSetting(kMainSettings, QStringLiteral("Common"), QStringLiteral("B"), QStringLiteral("2"));
    // There are two reads but only one message: the undecodable file is reported once, and each
    // read falls back to its default.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("Vizor.Ini")));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Reading never rewrites the file.
    EXPECT_EQ(f.readAll(), noise);
    f.close();

    QString error;
    ASSERT_TRUE(settings.TryWriteSetting(kMainSettings, QStringLiteral("Common"), QStringLiteral("A"),
                                         QStringLiteral("5"), &error))
        << error.toStdString();
    EXPECT_EQ(settings.ReadSetting(kMainSettings, QStringLiteral("Common"), QStringLiteral("A"),
                                   QStringLiteral("1")),
              QStringLiteral("5"));
    // The first successful write replaces the file, and the bytes that could not be read survive
    // in a single Vizor.Ini.*.bak copy.
    const QStringList aside = QDir(dir.path()).entryList({QStringLiteral("Vizor.Ini.*.bak")});
    ASSERT_EQ(aside.size(), 1);
    QFile kept(dir.filePath(aside[0]));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), noise);
}

} // namespace
