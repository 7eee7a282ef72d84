/*
 * Seals and opens short secrets with libsodium's secretbox under a random key kept in a file of
 * the user's. ProtectSecret makes the key on first use and returns the prefix followed by URL-safe
 * base64 of nonce, MAC and ciphertext. UnprotectSecret returns text without the prefix unchanged;
 * otherwise it needs the existing key and raises when the key, the encoding or the authentication
 * fails.
 */
#include "config/secret_box.h"

#include "core/eexception.h"
#include "core/file_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <sodium.h>

namespace {

// URL-safe base64 without padding, used both to write and to read sealed values.
constexpr auto kEncoding = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

void ensureSodium() {
    if (sodium_init() < 0) {
        RaiseError(QStringLiteral("Şifreleme kitaplığı başlatılamadı."));
    }
}

QByteArray readKey(const QString& keyFile, bool create) {
    QFile file(keyFile);
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray key = file.readAll();
        // A key file of any other length is rejected as it is, not padded or cut.
        if (key.size() != crypto_secretbox_KEYBYTES) {
            RaiseError(QStringLiteral("Şifre anahtarı dosyası bozuk: ") + keyFile);
        }
        return key;
    }
    // Only ProtectSecret may make a key; opening a sealed value with a new key could never
    // succeed.
    if (!create) {
        RaiseError(QStringLiteral("Şifre anahtarı dosyası okunamadı: ") + keyFile);
    }
    const QString folder = QFileInfo(keyFile).absolutePath();
    QDir().mkpath(folder);
    // The key's folder is limited to its owner before the key is made in it.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QByteArray key(crypto_secretbox_KEYBYTES, '\0');
    randombytes_buf(key.data(), static_cast<size_t>(key.size()));
    // Created with the owner's rights only before a byte of the key is written.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    const auto fail = [&keyFile](const QString& cause) {
        RaiseError(QStringLiteral("Şifre anahtarı dosyası yazılamadı: ") + keyFile + u'\n' + cause);
    };
    // NewOnly makes the open fail if the file appeared in the meantime, so an existing key is
    // never overwritten.
    if (const QString cause =
            OpenFile(file, QIODevice::NewOnly | QIODevice::WriteOnly | QIODevice::Unbuffered);
        !cause.isEmpty()) {
        fail(cause);
    }
    const QString cause = file.setPermissions(QFile::ReadOwner | QFile::WriteOwner) ? WriteAllBytes(file, key)
                                                                                    : WriteFailureCause(file);
    if (!cause.isEmpty()) {
        // A key cut short would be refused as damaged at every later start; without it the next makes one.
        file.close();
        file.remove();
        fail(cause);
    }
    return key;
}

} // namespace

QString DefaultSecretKeyFile() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/vizor/secret.key");
}

QString ProtectSecret(const QString& clearText, const QString& keyFile) {
    ensureSodium();
    const QByteArray key = readKey(keyFile, true);
    const QByteArray message = clearText.toUtf8();
    // Layout: the nonce, then the MAC and ciphertext that crypto_secretbox_easy writes together; a
    // 5-byte message takes 24 + 16 + 5 = 45 bytes.
    QByteArray sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + message.size(), '\0');
    auto* nonce = reinterpret_cast<unsigned char*>(sealed.data());
    // A new random nonce for each call, so sealing the same text twice gives different stored
    // values.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(message.constData()),
                          static_cast<unsigned long long>(message.size()), nonce,
                          reinterpret_cast<const unsigned char*>(key.constData()));
    return kProtectedSecretPrefix + QString::fromLatin1(sealed.toBase64(kEncoding));
}

QString UnprotectSecret(const QString& stored, const QString& keyFile) {
    if (!stored.startsWith(kProtectedSecretPrefix)) {
        // Text without the prefix counts as stored in clear and is returned without reading the
        // key.
        return stored;
    }
    ensureSodium();
    const QByteArray key = readKey(keyFile, false);
    const auto decoded = QByteArray::fromBase64Encoding(stored.mid(kProtectedSecretPrefix.size()).toLatin1(),
                                                        kEncoding | QByteArray::AbortOnBase64DecodingErrors);
    const qsizetype overhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    // Anything shorter than the nonce plus the MAC cannot hold even an empty message.
    if (decoded.decodingStatus != QByteArray::Base64DecodingStatus::Ok || decoded.decoded.size() < overhead) {
        RaiseError(QStringLiteral("Saklanan şifre okunamadı."));
    }
    const auto* nonce = reinterpret_cast<const unsigned char*>(decoded.decoded.constData());
    QByteArray message(decoded.decoded.size() - overhead, '\0');
    // The length passed is the MAC plus the ciphertext, everything after the nonce; a wrong key or
    // a changed byte fails authentication here.
    if (crypto_secretbox_open_easy(
            reinterpret_cast<unsigned char*>(message.data()), nonce + crypto_secretbox_NONCEBYTES,
            static_cast<unsigned long long>(decoded.decoded.size() - crypto_secretbox_NONCEBYTES), nonce,
            reinterpret_cast<const unsigned char*>(key.constData())) != 0) {
        RaiseError(
            QStringLiteral("Saklanan şifre bu kullanıcının anahtarıyla açılamadı; bağlantı şifresini yeniden "
                           "giriniz."));
    }
    return QString::fromUtf8(message);
}
