/*
 * Hashes and checks the access password in libsodium's argon2id string format, and decides at the
 * prompt whether the operator may pass. CheckAccessPassword treats the stored setting in one of
 * three ways: empty, a hash, or clear text. A clear-text value is replaced by its hash after one
 * successful match.
 */
#include "config/access_password.h"

#include "core/eexception.h"

#include <sodium.h>

namespace {
void ensureSodium() {
    // sodium_init may run any number of times and returns 1 once initialised, so only a negative
    // answer is a failure.
    if (sodium_init() < 0) {
        RaiseError(QStringLiteral("Şifreleme kitaplığı başlatılamadı."));
    }
}
} // namespace

bool IsPasswordHash(const QString& stored) {
    return stored.startsWith(kPasswordHashPrefix);
}

QString HashAccessPassword(const QString& password) {
    ensureSodium();
    const QByteArray utf8 = password.toUtf8();
    // The buffer receives a zero-terminated ASCII string that carries salt and cost inside it,
    // which is why Latin-1 carries it both ways.
    char hash[crypto_pwhash_STRBYTES];
    // The interactive limits keep the work short enough for a prompt.
    if (crypto_pwhash_str_alg(hash, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
                              crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                              crypto_pwhash_ALG_ARGON2ID13) != 0) {
        RaiseError(QStringLiteral("Şifre özeti hesaplanamadı (bellek yetersiz)."));
    }
    return QString::fromLatin1(hash);
}

bool PasswordMatchesHash(const QString& password, const QString& hash) {
    ensureSodium();
    const QByteArray utf8 = password.toUtf8();
    const QByteArray stored = hash.toLatin1();
    // Verification reads salt and cost from the stored string itself, so hashes made with other
    // limits still verify.
    return crypto_pwhash_str_verify(stored.constData(), utf8.constData(),
                                    static_cast<unsigned long long>(utf8.size())) == 0;
}

bool CheckAccessPassword(const PasswordPrompt& prompt, const Settings& settings, const AppSettings& values,
                         const std::function<void(const QString& hash)>& hashStored) {
    const std::optional<QString> typed = prompt();
    if (!typed) {
        return false;
    }
    const QString& stored = values.adminPassword;
    // With no stored value, an empty answer passes and any typed text fails.
    if (stored.isEmpty()) {
        return typed->isEmpty();
    }
    if (IsPasswordHash(stored)) {
        return PasswordMatchesHash(*typed, stored);
    }
    // The clear-text comparison is exact, including case.
    if (*typed != stored) {
        return false;
    }
    // After a clear-text match the hash is written to the file and handed to hashStored, so the
    // next check takes the hash branch.
    const QString hash = HashAccessPassword(*typed);
    settings.WriteSetting(kMainSettings, QStringLiteral("Common"), QStringLiteral("Admin Sifre"), hash);
    if (hashStored) {
        hashStored(hash);
    }
    return true;
}
