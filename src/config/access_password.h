#pragma once

#include "config/app_settings.h"

#include <QString>
#include <functional>
#include <optional>

// The stored form of the access password: an argon2id string with its own salt and cost, told
// apart from an empty value and from the clear text of older installations by its prefix.
inline const QString kPasswordHashPrefix = QStringLiteral("$argon2id$");

bool IsPasswordHash(const QString& stored);
// A fresh salt each time, so the same password never gives the same text twice.
QString HashAccessPassword(const QString& password);
bool PasswordMatchesHash(const QString& password, const QString& hash);

// Shows the password prompt; nullopt when the operator cancels.
using PasswordPrompt = std::function<std::optional<QString>()>;

// Asks for the access password and answers whether the operator may pass. An empty stored value
// lets only an empty answer through. A clear-text value from an older installation is accepted
// once and then replaced by its hash in the settings file; hashStored hands the hash on to the
// settings in memory.
bool CheckAccessPassword(const PasswordPrompt& prompt, const Settings& settings, const AppSettings& values,
                         const std::function<void(const QString& hash)>& hashStored = {});
