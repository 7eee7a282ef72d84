/*
 * Keeps the front-office connection string in the settings with its password protected, and reads
 * the reservation choices used when writing guest profiles. The protect and unprotect pair hand
 * off to the connection-secret functions. StoreFrontOfficeConnection writes the protected text and
 * returns it so memory and file hold the same value.
 */
#include "transfer/front_office_connection.h"

#include "config/app_settings.h"
#include "config/settings.h"
#include "records/connection_secret.h"

QString ProtectConnectionString(const QString& connectionString, const QString& keyFile) {
    return ProtectConnectionPasswords(connectionString, keyFile);
}

QString UnprotectConnectionString(const QString& stored, const QString& keyFile) {
    return UnprotectConnectionPasswords(stored, keyFile);
}

QString StoreFrontOfficeConnection(const Settings& settings, const QString& connectionString,
                                   const QString& keyFile) {
    if (connectionString.isEmpty()) {
        // An empty string writes nothing, so whatever is already stored stays in the file.
        return connectionString;
    }
    const QString stored = ProtectConnectionString(connectionString, keyFile);
    // Only the protected form reaches the settings file.
    settings.WriteSetting(kMainSettings, QStringLiteral("Quorvel Otel"), QStringLiteral("ConnectionStr"),
                          stored);
    return stored;
}

ProfileOptions ReadProfileOptions(const Settings& settings, const AppSettings& values) {
    const QString section = QStringLiteral("Rezervasyon");
    ProfileOptions options;
    // Each flag is read with "1" as its default, so a key absent from the file counts as on.
    options.registryIntoAddress = settings.ReadFlag(
        kMainSettings, section, QStringLiteral("Misafir Adres Bilgilerine Nufus Kayıt IL ve ILCE yi aktar"),
        QStringLiteral("1"));
    // The address columns come from the in-memory snapshot, unlike the flags, which are read from
    // the file on each call.
    options.address1Column = values.guestAddress1Column;
    options.address2Column = values.guestAddress2Column;
    options.rewriteGuestNames =
        settings.ReadFlag(kMainSettings, section,
                          QStringLiteral("Profilleri açtıktan sonra rezervasyondaki MADI alanını değiştir"),
                          QStringLiteral("1"));
    options.surnameFirst = settings.ReadFlag(
        kMainSettings, section, QStringLiteral("MADI Soyad Ad Seklinde Olussun"), QStringLiteral("1"));
    return options;
}
