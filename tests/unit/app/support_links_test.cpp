/*
 * Checks how support details are read from the settings file's Destek section and turned into
 * manual, training video, updates and feedback-mail URLs. ReadSupportContacts takes a Settings
 * over a temporary program folder, and each URL builder takes the resulting SupportContacts. The
 * second test shows that blank details give empty URLs and no offices.
 */
#include "config/settings.h"
#include "output/support_contacts.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

namespace {

TEST(SupportLinks, BuiltFromTheInstallationsDestekSection) {
    TempHome home;
    home.write(QStringLiteral("Vizor.Ini"),
               "[Destek]\n"
               "Firma Adi=Örnek Yazılım\n"
               "Bolge Ofisleri=İstanbul=0212 111 11 11; Ankara = 0312 222 22 22 ;\n"
               "Destek EMail=destek@example.com\n"
               "Yardim Sunucusu=https://yardim.example.com/\n"
               "Guncelleme Sunucusu=servis.example.com\n");
    // The office list is split on semicolons and each side of "=" is trimmed; the trailing empty
    // entry is dropped, so two offices remain.
    const SupportContacts c = ReadSupportContacts(Settings(home.path()));
    EXPECT_EQ(c.company, QStringLiteral("Örnek Yazılım"));
    ASSERT_EQ(c.offices.size(), 2);
    EXPECT_EQ(c.offices[1].first, QStringLiteral("Ankara"));
    EXPECT_EQ(c.offices[1].second, QStringLiteral("0312 222 22 22"));
    EXPECT_EQ(ManualUrl(c).toString(),
              QStringLiteral("https://yardim.example.com/ftpsorvik/Vizor/klavuz/klavuz.mht"));
    EXPECT_EQ(TrainingVideoUrl(c).toString(),
              QStringLiteral("https://yardim.example.com/ftpsorvik/VizorVideo/Vizor.html"));
    // The updates host is written without a scheme in the file and comes back with http added in
    // front.
    EXPECT_EQ(
        UpdatesUrl(c).toString(),
        QStringLiteral("http://servis.example.com/yeniservis/newservis/guncellemeler.asp?q_PROGADI=Vizor"));
    // Percent-encoded, so the blank, the line break and the Turkish letters survive every mail program.
    const QString mail = FeedbackMailUrl(c).toString(QUrl::FullyEncoded);
    EXPECT_EQ(mail,
              QStringLiteral(
                  "mailto:destek@example.com?subject=Vizor%20V2.1%20Otomatik%20Email&body=Say%C4%B1n%20"
                  "Yetkili%20%0D%0AVizor%20program%C4%B1%20ile%20ilgili%20istek%20ve%20yorumlar%C4%B1m%20"
                  "a%C5%9Fa%C4%9F%C4%B1dad%C4%B1r%20%3A"));
    // The keys an installation has not filled stay empty in the file for the site to edit.
    EXPECT_TRUE(home.read(QStringLiteral("Vizor.Ini")).contains("Cagri Merkezi=\n"));
}

TEST(SupportLinks, EmptyDetailsGiveNoLinks) {
    TempHome home;
    // The folder holds no settings file, so every detail reads empty and no builder produces a
    // URL.
    const SupportContacts c = ReadSupportContacts(Settings(home.path()));
    EXPECT_TRUE(ManualUrl(c).isEmpty());
    EXPECT_TRUE(UpdatesUrl(c).isEmpty());
    EXPECT_TRUE(FeedbackMailUrl(c).isEmpty());
    EXPECT_TRUE(c.offices.isEmpty());
}

} // namespace
