#include "config/settings.h"

#include "config/ini_file.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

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
    if (ini && ini->decoded()) {
        const QString stored = ini->value(section, key).value_or(kSentinel);
        if (stored != kSentinel) {
            return stored;
        }
        IniFile updated = *ini;
        updated.setValue(section, key, defaultValue);
        if (updated.save(path, &error)) {
            return defaultValue;
        }
    } else if (ini) {
        error = UndecodableMessage(path);
    }
    report(path, error);
    return defaultValue;
}

void Settings::report(const QString& path, const QString& message) const {
    {
        const std::lock_guard lock(reported_->mutex);
        if (reported_->paths.contains(path)) {
            return;
        }
        for (const QString& folder : reported_->quietFolders) {
            if (path.startsWith(folder)) {
                return;
            }
        }
        reported_->paths.insert(path);
    }
    if (errorSink_) {
        errorSink_(message);
    }
}

void Settings::quietUnder(const QString& folder) const {
    const std::lock_guard lock(reported_->mutex);
    reported_->quietFolders << (folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
}

void Settings::forgetReported(const QString& path) const {
    const std::lock_guard lock(reported_->mutex);
    reported_->paths.remove(path);
}

bool Settings::TryWriteSetting(const QString& file, const QString& section, const QString& key,
                               const QString& value, QString* error) const {
    const QString path = resolve(file);
    auto ini = IniFile::load(path, error);
    if (!ini) {
        return false;
    }
    if (!ini->decoded()) {
        const QString aside = path +
                              QDateTime::currentDateTime().toString(QStringLiteral(".yyyy-MM-dd_HHmmss")) +
                              QStringLiteral(".bak");
        if (!QFile::copy(path, aside)) {
            if (error) {
                *error =
                    QStringLiteral("%1 metin olarak okunamadı ve yedeği %2 yazılamadı; ayar kaydedilmedi.")
                        .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(aside));
            }
            return false;
        }
        ini = IniFile{};
    }
    ini->setValue(section, key, value);
    if (!ini->save(path, error)) {
        return false;
    }
    forgetReported(path);
    return true;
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
