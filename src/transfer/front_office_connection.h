#pragma once

#include "transfer/front_office_database.h"

#include <QString>

struct AppSettings;
class Settings;

// The front-office connection string keeps its password protected for the current user; a string
// written in clear text by hand is still read.
QString ProtectConnectionString(const QString& connectionString, const QString& keyFile);
QString UnprotectConnectionString(const QString& stored, const QString& keyFile);

// [Quorvel Otel] "ConnectionStr", written with its password protected; an empty text is not written.
// Returns the text as stored, which is also the one to hold in memory.
QString StoreFrontOfficeConnection(const Settings& settings, const QString& connectionString,
                                   const QString& keyFile);

// The [Rezervasyon] choices for the profile write: the address columns as held in memory, the flags as
// they stand in the settings file now.
ProfileOptions ReadProfileOptions(const Settings& settings, const AppSettings& values);
