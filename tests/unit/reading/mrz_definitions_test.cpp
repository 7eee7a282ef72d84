/*
 * Tests CompleteMrzDefinitions, which makes sure the definitions file at a path holds every key of
 * MrzDefinitionDefaults. The fixture gives each test a fresh temporary directory, Settings built
 * on it and the file path inside it. load parses the file, failing the test on a parse error and
 * then returning an empty IniFile. The tests cover a missing file, and a file the site already
 * edited, whose values, comment lines and differently cased section names are kept. They also
 * cover a second run, which must leave the text unchanged, and the shape of the default pattern
 * lines.
 */
#include "config/ini_file.h"
#include "config/settings.h"
#include "qstring_printer.h"
#include "reading/mrz_definitions.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class MrzDefinitionsTest : public ::testing::Test {
protected:
    IniFile load() const {
        QString error;
        auto ini = IniFile::load(path, &error);
        EXPECT_TRUE(ini) << error.toStdString();
        return ini.value_or(IniFile());
    }

    // dir is declared before settings and path because both are initialised from its path.
    QTemporaryDir dir;
    Settings settings{dir.path()};
    QString path = dir.path() + QStringLiteral("/BarkodluKimlikTanim.cfg");
};

TEST_F(MrzDefinitionsTest, WritesEveryDefaultIntoAMissingFile) {
    CompleteMrzDefinitions(settings, path);
    const IniFile ini = load();
    for (const MrzDefinitionKey& key : MrzDefinitionDefaults()) {
        EXPECT_EQ(ini.value(key.section, key.key), key.value)
            << key.section.toStdString() << " / " << key.key.toStdString();
    }
    // Two values are also checked against literals, since comparing only with the defaults table
    // would pass whatever that table held.
    EXPECT_EQ(ini.value(QStringLiteral("Kimlik Ref Alanlari"), QStringLiteral("TC KIMLIK KARTI")),
              QStringLiteral("I<TUR"));
    EXPECT_EQ(ini.value(QStringLiteral("PASAPORT DEFAULTS"), QStringLiteral("BELGE TIPI")),
              QStringLiteral("PASAPORT"));
}

TEST_F(MrzDefinitionsTest, KeepsTheSitesValuesAndRestoresDeletedKeys) {
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("; site notes\n[pasaport alan tanimlari]\nNO SatirNo,Baslangic,Bitis=2,1,10\n");
    }
    // The inner block has ended, so the QFile is closed and its text written before the function
    // reads the file.
    CompleteMrzDefinitions(settings, path);
    const IniFile ini = load();
    // The lowercase section written above counts as the same section: its NO value is kept, while
    // the deleted SOYADAD key comes back with its default.
    EXPECT_EQ(
        ini.value(QStringLiteral("PASAPORT Alan Tanimlari"), QStringLiteral("NO SatirNo,Baslangic,Bitis")),
        QStringLiteral("2,1,10"));
    EXPECT_EQ(ini.value(QStringLiteral("PASAPORT Alan Tanimlari"),
                        QStringLiteral("SOYADAD SatirNo,Baslangic,Bitis")),
              QStringLiteral("1,6,44"));
    EXPECT_TRUE(ini.text().startsWith(QStringLiteral("; site notes\n")));

    // A second start changes nothing.
    const QString first = ini.text();
    CompleteMrzDefinitions(settings, path);
    EXPECT_EQ(load().text(), first);
}

TEST_F(MrzDefinitionsTest, GivesEachPatternLineTheWidthOfItsZone) {
    const std::pair<const char*, int> widths[] = {{"PASAPORT Patterns", 44},
                                                  {"ALMAN KIMLIK Patterns", 36},
                                                  {"BELCIKA KIMLIK Patterns", 30},
                                                  {"TC KIMLIK KARTI Patterns", 30}};
    int lines = 0;
    for (const MrzDefinitionKey& key : MrzDefinitionDefaults()) {
        for (const auto& [section, width] : widths) {
            if (key.section == QLatin1String(section)) {
                ++lines;
                EXPECT_EQ(key.value.size(), width) << section << " " << key.key.toStdString();
                for (const QChar c : key.value) {
                    EXPECT_TRUE(c >= QLatin1Char('A') && c <= QLatin1Char('G')) << section;
                }
            }
        }
    }
    // There are two pattern lines each for the first two sections and three each for the last two,
    // so a section missing from the defaults lowers this count.
    EXPECT_EQ(lines, 2 + 2 + 3 + 3);
}

} // namespace
