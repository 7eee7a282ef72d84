#include "app/qt_translations.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

// The standard buttons of every message box take their captions from this context.
TEST(QtTranslations, StandardButtonsSpeakTurkish) {
    ASSERT_TRUE(LoadQtTranslations(*QCoreApplication::instance()));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Evet"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("İptal"));
}

} // namespace
