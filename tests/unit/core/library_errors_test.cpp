/*
 * Checks two things. WithLibraryErrorCause must put a Turkish cause on the first line, above a
 * library's error text. DocumentExpired must judge a document's date against a given day.
 */
#include "core/document_expiry.h"
#include "core/library_errors.h"

#include <gtest/gtest.h>

namespace {

// The libraries' English is given a Turkish cause above it; their own words stay below.
TEST(LibraryErrors, KnownFailuresGetATurkishCauseAboveTheLibrarysText) {
    struct Case {
        const char* library;
        const char* cause; // empty: none known
    };
    const Case cases[] = {
        {"database or disk is full Unable to fetch row", "Disk dolu"},
        {"could not extend file \"base/16384/2619\": No space left on device", "Disk dolu"},
        {"connection to server at \"127.0.0.1\", port 5433 failed: Connection refused",
         "Sunucuya bağlanılamadı"},
        {"[FreeTDS][SQL Server]Unable to connect: Adaptive Server is unavailable or does not exist",
         "Sunucuya bağlanılamadı"},
        {"FATAL: password authentication failed for user \"kasa\"\nQPSQL: Unable to connect",
         "parola kabul edilmedi"},
        {"QPSQL: Unable to connect", ""},
        {"timeout expired", "zaman aşımı"},
        {"ERROR: canceling statement due to statement timeout", "zaman aşımı"},
        {"FATAL: password authentication failed for user \"otel\"", "parola kabul edilmedi"},
        {"[FreeTDS][SQL Server]Login failed for user 'sa'.", "parola kabul edilmedi"},
        {"database is locked Unable to commit transaction", "kilitli"},
        {"near \"SELEC\": syntax error", ""},
    };
    for (const Case& c : cases) {
        const QString library = QString::fromUtf8(c.library);
        const QString shown = WithLibraryErrorCause(library);
        EXPECT_TRUE(shown.endsWith(library)) << c.library;
        // With no known cause the text comes back as it was, with no line added.
        if (*c.cause == '\0') {
            EXPECT_EQ(shown, library);
        } else {
            // Only the first line is searched, so the cause must stand above the library's words;
            // the endsWith check above keeps those words whole at the end.
            EXPECT_TRUE(shown.section(u'\n', 0, 0).contains(QString::fromUtf8(c.cause)))
                << shown.toStdString();
        }
    }
}

TEST(DocumentExpiry, ADateBeforeTodayHasExpired) {
    // A fixed day keeps the results independent of the clock.
    const QDate today(2026, 12, 17);
    EXPECT_TRUE(DocumentExpired(QStringLiteral("15.04.2012"), today));
    // Both the dot and the slash form are read, and the day before today has expired.
    EXPECT_TRUE(DocumentExpired(QStringLiteral("16/12/2026"), today));
    EXPECT_FALSE(DocumentExpired(QStringLiteral("17.12.2026"), today)) << "valid through its last day";
    EXPECT_FALSE(DocumentExpired(QStringLiteral("01.01.2030"), today));
    // Empty or unreadable text counts as not expired.
    EXPECT_FALSE(DocumentExpired(QString(), today));
    EXPECT_FALSE(DocumentExpired(QStringLiteral("bilinmiyor"), today));
}

} // namespace
