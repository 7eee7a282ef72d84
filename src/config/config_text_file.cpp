/*
 * Reads a settings or definition file into one text with LF line endings, remembering its encoding
 * and whether it used CRLF, so that edited text can be written back in the same encoding and line
 * endings.
 */
#include "config/config_text_file.h"

#include "core/eexception.h"
#include "core/file_error.h"

#include <QDir>
#include <QFile>

ConfigTextFile ConfigTextFile::read(const QString& path) {
    ConfigTextFile file;
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        return file;
    }
    DecodedText decoded = DecodeText(in.readAll());
    file.encoding_ = decoded.encoding;
    // Checked before the replace below; one CRLF anywhere marks the whole file, so on write every
    // LF becomes CRLF.
    file.crlf_ = decoded.text.contains(QLatin1String("\r\n"));
    file.text_ = decoded.text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return file;
}

void ConfigTextFile::write(const QString& path, const QString& editedText) const {
    QString text = editedText;
    if (crlf_) {
        text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    }
    const QString cause = WriteWholeFile(path, EncodeText(text, encoding_));
    if (!cause.isEmpty()) {
        RaiseError(QStringLiteral("Dosya yazılamadı: %1\n%2").arg(QDir::toNativeSeparators(path), cause));
    }
}
