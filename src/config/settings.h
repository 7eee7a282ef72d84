#pragma once

#include <QSet>
#include <QString>
#include <functional>
#include <memory>
#include <mutex>

class IniFile;

// Reads and writes keys of INI files the way every part of the program expects: a key that is
// missing is written back with its default, so the files fill themselves with every setting in use.
// Each file is held in memory once read and read again only when it changed on disk (its time or
// size), so a read does not open the file; a missing default is written once, not on every read.
// Writes go to the file at once and update the copy held. Copies are shared by all copies of a
// Settings and guarded for use from several threads.
class Settings {
public:
    using ErrorSink = std::function<void(const QString& message)>;

    // programFolder ends with a separator. errorSink shows a failed read's message to the operator,
    // once per file until that file is written again: a read-only folder costs one message, not one
    // for every key.
    explicit Settings(QString programFolder, ErrorSink errorSink = {});

    // file: a bare name means programFolder + name + ".Ini"; a path with a folder is used as it is.
    QString ReadSetting(const QString& file, const QString& section, const QString& key,
                        const QString& defaultValue) const;
    // A failed write is silent.
    void WriteSetting(const QString& file, const QString& section, const QString& key,
                      const QString& value) const;
    // Like WriteSetting, but tells whether the file was written and why not. A file that is no text
    // is first copied aside with the date and time in its name, then written anew in UTF-8.
    bool TryWriteSetting(const QString& file, const QString& section, const QString& key,
                         const QString& value, QString* error) const;

    // Integer value with a fallback for text that is not a decimal integer.
    int ReadInt(const QString& file, const QString& section, const QString& key, int defaultValue) const;
    // On/off keys: on exactly when the text is "1".
    bool ReadFlag(const QString& file, const QString& section, const QString& key,
                  const QString& defaultValue) const;

    // While one lives, the defaults that reads find missing are kept in memory and written when it
    // ends, in one save per file: the start-up's many reads of a new settings file save it once.
    class DefaultsBatch {
    public:
        explicit DefaultsBatch(const Settings& settings);
        ~DefaultsBatch();
        DefaultsBatch(const DefaultsBatch&) = delete;
        DefaultsBatch& operator=(const DefaultsBatch&) = delete;

    private:
        const Settings& settings_;
    };

    // A fault of a whole folder has been told once: failed reads and writes of files in it stay quiet.
    void quietUnder(const QString& folder) const;

    QString resolve(const QString& file) const;
    const QString& programFolder() const { return programFolder_; }
    void setErrorSink(ErrorSink sink) { errorSink_ = std::move(sink); }

private:
    struct Cache;
    void report(const QString& path, const QString& message) const;
    void forgetReported(const QString& path) const;
    void writePendingDefaults() const;

    struct Reported {
        std::mutex mutex;
        QSet<QString> paths;
        QStringList quietFolders;
    };

    QString programFolder_;
    ErrorSink errorSink_;
    std::shared_ptr<Reported> reported_ = std::make_shared<Reported>();
    std::shared_ptr<Cache> cache_;
};

inline const QString kMainSettings = QStringLiteral("Vizor");
