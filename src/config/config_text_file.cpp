#include "config/config_text_file.h"

#include "core/eexception.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

ConfigTextFile ConfigTextFile::read(const QString& path) {
    ConfigTextFile file;
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        return file;
    }
    DecodedText decoded = DecodeText(in.readAll());
    file.encoding_ = decoded.encoding;
    file.crlf_ = decoded.text.contains(QLatin1String("\r\n"));
    file.text_ = decoded.text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return file;
}

void ConfigTextFile::write(const QString& path, const QString& editedText) const {
    QString text = editedText;
    if (crlf_) {
        text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    }
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(EncodeText(text, encoding_)) < 0 || !out.flush() ||
        !out.commit()) {
        RaiseError(QStringLiteral("Dosya yazılamadı: %1\n%2")
                       .arg(QDir::toNativeSeparators(path), out.errorString()));
    }
}
