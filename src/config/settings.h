#pragma once

#include <QString>
#include <functional>

// Reads and writes keys of INI files the way every part of the program expects: a key that is
// missing is written back with its default, so the files fill themselves with every setting in use.
// Every call opens, works on and closes the file; nothing is cached.
class Settings {
public:
    using ErrorSink = std::function<void(const QString& message)>;

    // programFolder ends with a separator. errorSink shows a failed read's message to the operator.
    explicit Settings(QString programFolder, ErrorSink errorSink = {});

    // file: a bare name means programFolder + name + ".Ini"; a path with a folder is used as it is.
    QString ReadSetting(const QString& file, const QString& section, const QString& key,
                        const QString& defaultValue) const;
    // A failed write is silent.
    void WriteSetting(const QString& file, const QString& section, const QString& key,
                      const QString& value) const;
    // Like WriteSetting, but tells whether the file was written and why not.
    bool TryWriteSetting(const QString& file, const QString& section, const QString& key,
                         const QString& value, QString* error) const;

    // Integer value with a fallback for text that is not a decimal integer.
    int ReadInt(const QString& file, const QString& section, const QString& key, int defaultValue) const;
    // On/off keys: on exactly when the text is "1".
    bool ReadFlag(const QString& file, const QString& section, const QString& key,
                  const QString& defaultValue) const;

    QString resolve(const QString& file) const;
    const QString& programFolder() const { return programFolder_; }
    void setErrorSink(ErrorSink sink) { errorSink_ = std::move(sink); }

private:
    QString programFolder_;
    ErrorSink errorSink_;
};

inline const QString kMainSettings = QStringLiteral("Vizor");
