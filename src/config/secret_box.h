#pragma once

#include <QString>

// Passwords stored in settings, protected for the current user: libsodium's secretbox with a random
// key kept in a file that only the user can read (the role the Windows data-protection functions play
// there). A protected value is the prefix and the nonce with the box in base64url.
inline const QString kProtectedSecretPrefix = QStringLiteral("secretbox:");

// The user's key file: $XDG_CONFIG_HOME/vizor/secret.key (~/.config when unset).
QString DefaultSecretKeyFile();

// Creates the key file (mode 0600, its folder 0700) when it is missing.
QString ProtectSecret(const QString& clearText, const QString& keyFile);
// A value without the prefix is clear text and comes back as it is; one that does not open with this
// user's key raises the operator's message.
QString UnprotectSecret(const QString& stored, const QString& keyFile);
