#include "config/settings.h"

#include "config/ini_file.h"
#include "core/file_error.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace {
// Stands for "no such key": a stored value that happens to be this text is replaced as well.
const QString kSentinel = QStringLiteral("xyz123");

// A file's time is kept in ticks of the system clock, coarser than a millisecond on some systems: a
// change made within this margin of reading the file may leave time and size as they were, so such
// a copy is not trusted (the way version control treats a racily clean file).
constexpr qint64 kClockMarginMs = 50;

// What identifies a version of a file on disk; a missing file has none of it.
struct FileStamp {
    bool exists = false;
    qint64 size = 0;
    QDateTime modified;

    static FileStamp of(const QString& path) {
        const QFileInfo info(path);
        return info.exists() ? FileStamp{true, info.size(), info.lastModified()} : FileStamp{};
    }
    bool operator==(const FileStamp&) const = default;
};
} // namespace

struct Settings::Cache {
    struct Entry {
        IniFile ini;
        FileStamp stamp;
        QDateTime loadedAt;
    };

    std::mutex mutex;
    QHash<QString, Entry> files;
    // Defaults written, or tried, in this run: each once (path, section and key in small letters).
    QSet<QString> defaultsWritten;
    int batches = 0;
    QSet<QString> pendingPaths;

    // The held copy of the file, read again when it changed; nullptr with error when it cannot be read.
    IniFile* file(const QString& path, QString* error) {
        const FileStamp stamp = FileStamp::of(path);
        auto found = files.find(path);
        if (found != files.end() && (pendingPaths.contains(path) || trusted(found.value(), stamp))) {
            return &found.value().ini;
        }
        auto ini = IniFile::load(path, error);
        if (!ini) {
            files.remove(path);
            return nullptr;
        }
        return &(files[path] = Entry{std::move(*ini), stamp, QDateTime::currentDateTimeUtc()}).ini;
    }

    static bool trusted(const Entry& entry, const FileStamp& now) {
        return entry.stamp == now && (!now.exists || now.modified.msecsTo(entry.loadedAt) > kClockMarginMs);
    }

    // Saves the held copy and keeps it as the file's content; a failed save forgets it.
    bool save(const QString& path, const IniFile& ini, QString* error) {
        if (!ini.save(path, error)) {
            files.remove(path);
            return false;
        }
        files[path] = Entry{ini, FileStamp::of(path), QDateTime::currentDateTimeUtc()};
        return true;
    }
};

Settings::Settings(QString programFolder, ErrorSink errorSink)
    : programFolder_(std::move(programFolder)), errorSink_(std::move(errorSink)),
      cache_(std::make_shared<Cache>()) {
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
    {
        const std::lock_guard lock(cache_->mutex);
        IniFile* ini = cache_->file(path, &error);
        if (ini && ini->decoded()) {
            const QString stored = ini->value(section, key).value_or(kSentinel);
            if (stored != kSentinel) {
                return stored;
            }
            const QString written =
                path + QLatin1Char('\n') + section.toLower() + QLatin1Char('\n') + key.toLower();
            if (cache_->defaultsWritten.contains(written)) {
                return defaultValue;
            }
            cache_->defaultsWritten.insert(written);
            IniFile updated = *ini;
            updated.setValue(section, key, defaultValue);
            if (cache_->batches > 0) {
                *ini = std::move(updated);
                cache_->pendingPaths.insert(path);
                return defaultValue;
            }
            if (cache_->save(path, updated, &error)) {
                return defaultValue;
            }
        } else if (ini) {
            error = UndecodableMessage(path);
        }
    }
    report(path, error);
    return defaultValue;
}

Settings::DefaultsBatch::DefaultsBatch(const Settings& settings) : settings_(settings) {
    const std::lock_guard lock(settings_.cache_->mutex);
    ++settings_.cache_->batches;
}

Settings::DefaultsBatch::~DefaultsBatch() {
    settings_.writePendingDefaults();
}

void Settings::writePendingDefaults() const {
    QList<QPair<QString, QString>> failed;
    {
        const std::lock_guard lock(cache_->mutex);
        if (--cache_->batches > 0) {
            return;
        }
        for (const QString& path : std::as_const(cache_->pendingPaths)) {
            QString error;
            const auto held = cache_->files.find(path);
            if (held != cache_->files.end() && !cache_->save(path, IniFile(held.value().ini), &error)) {
                failed.append({path, error});
            }
        }
        cache_->pendingPaths.clear();
    }
    for (const auto& [path, error] : failed) {
        report(path, error);
    }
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
    const std::lock_guard lock(cache_->mutex);
    // Defaults still held for the end of a batch go into this save as well.
    std::optional<IniFile> ini;
    if (cache_->pendingPaths.remove(path)) {
        ini = cache_->files.value(path).ini;
    } else {
        ini = IniFile::load(path, error);
    }
    if (!ini) {
        return false;
    }
    if (!ini->decoded()) {
        const QString aside = path +
                              QDateTime::currentDateTime().toString(QStringLiteral(".yyyy-MM-dd_HHmmss")) +
                              QStringLiteral(".bak");
        if (const QString cause = CopyWholeFile(path, aside); !cause.isEmpty()) {
            if (error) {
                *error = QStringLiteral(
                             "%1 metin olarak okunamadı ve yedeği %2 yazılamadı; ayar kaydedilmedi.\n%3")
                             .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(aside), cause);
            }
            return false;
        }
        ini = IniFile{};
    }
    ini->setValue(section, key, value);
    if (!cache_->save(path, *ini, error)) {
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
