#pragma once

#include <QString>

class Settings;

// The front-office connection string keeps its password protected for the current user; a string
// written in clear text by hand is still read.
QString ProtectConnectionString(const QString& connectionString, const QString& keyFile);
QString UnprotectConnectionString(const QString& stored, const QString& keyFile);

// [Quorvel Otel] "ConnectionStr", written with its password protected; an empty text is not written.
void StoreFrontOfficeConnection(const Settings& settings, const QString& connectionString,
                                const QString& keyFile);
