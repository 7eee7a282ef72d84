/*
 * Passes each password value of a connection string through MapConnectionPasswords, protecting
 * clear ones with keyFile or opening protected ones.
 */
#include "records/connection_secret.h"

#include "config/secret_box.h"
#include "records/connection_string.h"

QString ProtectConnectionPasswords(const QString& connectionString, const QString& keyFile) {
    return MapConnectionPasswords(connectionString, [&](const QString& password) {
        // Empty or already protected values stay as they are, so saving a string twice never wraps
        // a password twice.
        return password.isEmpty() || password.startsWith(kProtectedSecretPrefix)
                   ? password
                   : ProtectSecret(password, keyFile);
    });
}

QString UnprotectConnectionPasswords(const QString& stored, const QString& keyFile) {
    return MapConnectionPasswords(
        stored, [&](const QString& password) { return UnprotectSecret(password, keyFile); });
}
