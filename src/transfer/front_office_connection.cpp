#include "transfer/front_office_connection.h"

#include "config/secret_box.h"
#include "config/settings.h"
#include "records/connection_string.h"

QString ProtectConnectionString(const QString& connectionString, const QString& keyFile) {
    return MapConnectionPasswords(connectionString, [&](const QString& password) {
        return password.isEmpty() || password.startsWith(kProtectedSecretPrefix)
                   ? password
                   : ProtectSecret(password, keyFile);
    });
}

QString UnprotectConnectionString(const QString& stored, const QString& keyFile) {
    return MapConnectionPasswords(
        stored, [&](const QString& password) { return UnprotectSecret(password, keyFile); });
}

void StoreFrontOfficeConnection(const Settings& settings, const QString& connectionString,
                                const QString& keyFile) {
    if (connectionString.isEmpty()) {
        return;
    }
    settings.WriteSetting(kMainSettings, QStringLiteral("Quorvel Otel"), QStringLiteral("ConnectionStr"),
                          ProtectConnectionString(connectionString, keyFile));
}
