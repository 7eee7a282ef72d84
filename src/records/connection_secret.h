#pragma once

#include <QString>

// The passwords inside a connection string, protected for the current user (config/secret_box.h). A
// string written by hand with a clear password is read as it is, so both forms work side by side.
QString ProtectConnectionPasswords(const QString& connectionString, const QString& keyFile);
// Raises the operator's message when a protected password does not open with this user's key.
QString UnprotectConnectionPasswords(const QString& stored, const QString& keyFile);
