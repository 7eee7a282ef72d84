#include "config/settings.h"

#include "config/ini_file.h"

#include <QDir>

namespace {
// Stands for "no such key": a stored value that happens to be this text is replaced as well.
const QString kSentinel = QStringLiteral("xyz123");
} // namespace

Settings::Settings(QString programFolder, ErrorSink errorSink)
    : programFolder_(std::move(programFolder)), errorSink_(std::move(errorSink)) {
    if (!programFolder_.isEmpty() && !programFolder_.endsWith(QLatin1Char('/'))) {
        programFolder_ += QLatin1Char('/');
    }
}

QString Settings::resolve(const QString& file) const {
    if (file.contains(QLatin1Char('/')) || file.contains(QLatin1Char('\\'))) {
        return file;
    }
    return programFolder_ + file + QStringLiteral(".Ini");
}

QString Settings::ReadSetting(const QString& file, const QString& section, const QString& key,
                              const QString& defaultValue) const {
    const QString path = resolve(file);
    QString error;
    const auto ini = IniFile::load(path, &error);
    if (ini) {
        const QString stored = ini->value(section, key).value_or(kSentinel);
        if (stored != kSentinel) {
            return stored;
        }
        IniFile updated = *ini;
        updated.setValue(section, key, defaultValue);
        if (updated.save(path, &error)) {
            return defaultValue;
        }
    }
    if (errorSink_) {
        errorSink_(error);
    }
    return defaultValue;
}

bool Settings::TryWriteSetting(const QString& file, const QString& section, const QString& key,
                               const QString& value, QString* error) const {
    const QString path = resolve(file);
    auto ini = IniFile::load(path, error);
    if (!ini) {
        return false;
    }
    ini->setValue(section, key, value);
    return ini->save(path, error);
}

void Settings::WriteSetting(const QString& file, const QString& section, const QString& key,
                            const QString& value) const {
    TryWriteSetting(file, section, key, value, nullptr);
}

int Settings::ReadInt(const QString& file, const QString& section, const QString& key,
                      int defaultValue) const {
    bool ok = false;
    const int value = ReadSetting(file, section, key, QString::number(defaultValue)).trimmed().toInt(&ok, 10);
    return ok ? value : defaultValue;
}

bool Settings::ReadFlag(const QString& file, const QString& section, const QString& key,
                        const QString& defaultValue) const {
    return ReadSetting(file, section, key, defaultValue) == QLatin1String("1");
}
