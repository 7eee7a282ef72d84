/*
 * Recognises English phrases in database library error texts and puts a Turkish cause in front of
 * them. LibraryErrorCause lowercases the text and returns the cause of the first group that has a
 * matching phrase. WithLibraryErrorCause puts that cause on its own line above the original text,
 * or returns the text unchanged when nothing matches.
 */
#include "core/library_errors.h"

#include <QStringList>
#include <array>

namespace {

// Signs are compared as substrings of the lowercased text, so each must itself be lower case to
// ever match.
struct KnownCause {
    QStringList signs; // lower case, as the libraries write them in English
    const char* cause;
};

// In this order: a refused login is also a failed connection to the drivers, so it is looked for first.
const std::array<KnownCause, 5> kCauses = {{
    {{QStringLiteral("password authentication failed"), QStringLiteral("login failed"),
      QStringLiteral("authentication failed"), QStringLiteral("no password supplied"),
      QStringLiteral("access denied")},
     "Kullanıcı adı ya da parola kabul edilmedi."},
    {{QStringLiteral("database or disk is full"), QStringLiteral("no space left on device"),
      QStringLiteral("could not extend file"), QStringLiteral("disk full"), QStringLiteral("disk is full")},
     "Disk dolu: yazılacak yer kalmadı. Diskte yer açın ve yeniden deneyin."},
    {{QStringLiteral("connection refused"), QStringLiteral("could not connect to server"),
      QStringLiteral("is unavailable or does not exist"), QStringLiteral("server closed the connection"),
      QStringLiteral("could not translate host name"), QStringLiteral("no route to host")},
     "Sunucuya bağlanılamadı: sunucu kapalı olabilir ya da adı veya portu hatalı."},
    {{QStringLiteral("timeout"), QStringLiteral("timed out"), QStringLiteral("time-out"),
      QStringLiteral("canceling statement due to")},
     "Sunucu zamanında yanıt vermedi (zaman aşımı)."},
    {{QStringLiteral("database is locked"), QStringLiteral("database table is locked")},
     "Veritabanı şu an başka bir işlem tarafından kilitli; biraz sonra yeniden deneyin."},
}};

} // namespace

// Groups are tried in array order and the first hit returns. A text with both 'password
// authentication failed' and 'could not connect to server' therefore gets the login cause.
QString LibraryErrorCause(const QString& libraryText) {
    const QString lower = libraryText.toLower();
    for (const KnownCause& known : kCauses) {
        for (const QString& sign : known.signs) {
            if (lower.contains(sign)) {
                return QString::fromUtf8(known.cause);
            }
        }
    }
    // Empty when no sign of any group occurs in the text.
    return {};
}

QString WithLibraryErrorCause(const QString& libraryText) {
    const QString cause = LibraryErrorCause(libraryText);
    // The original text is kept below the cause, so the library's own words stay visible.
    return cause.isEmpty() ? libraryText : cause + u'\n' + libraryText;
}
