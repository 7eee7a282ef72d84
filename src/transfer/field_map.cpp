/*
 * Holds the ordered key and value rows of a definition file and converts between the file and
 * those rows. ReadDefinitionFile and WriteDefinitionFile do the file work. FieldMap keeps the rows
 * and signals each replacement.
 */
#include "transfer/field_map.h"

#include "config/text_encoding.h"
#include "core/eexception.h"
#include "core/file_error.h"

#include <QDir>
#include <QFile>

void FieldMap::setRows(QList<FieldMapRow> rows) {
    rows_ = std::move(rows);
    // Emitted on every call, even when the rows did not change.
    Q_EMIT rowsChanged();
}

bool FieldMap::loadFrom(const QString& definitionFile) {
    if (!QFile::exists(definitionFile)) {
        // Only a missing file returns false; an existing file that cannot be opened clears the
        // rows and returns true.
        return false;
    }
    setRows(ReadDefinitionFile(definitionFile));
    return true;
}

QString FieldMap::valueOf(const QString& key) const {
    for (const FieldMapRow& row : rows_) {
        if (row.key == key) {
            return row.value;
        }
    }
    return {};
}

QList<FieldMapRow> ReadDefinitionFile(const QString& path) {
    QFile file(path);
    QList<FieldMapRow> rows;
    if (!file.open(QIODevice::ReadOnly)) {
        return rows;
    }
    const QString text = DecodeText(file.readAll()).text;
    for (QString line : text.split(QLatin1Char('\n'))) {
        // Lines ending in CRLF and in LF both read the same.
        if (line.endsWith(QLatin1Char('\r'))) {
            line.chop(1);
        }
        if (line.isEmpty()) {
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Splits at the first "=": "a=b=c" gives key "a" and value "b=c"; a line without "="
        // becomes a key with an empty value.
        rows.append(eq < 0 ? FieldMapRow{line, QString()} : FieldMapRow{line.left(eq), line.mid(eq + 1)});
    }
    return rows;
}

void WriteDefinitionFile(const QString& path, const QList<FieldMapRow>& rows) {
    QString text;
    for (const FieldMapRow& row : rows) {
        text += row.key + QLatin1Char('=') + row.value + QStringLiteral("\r\n");
    }
    const QString cause = WriteWholeFile(path, text.toUtf8());
    if (!cause.isEmpty()) {
        RaiseError(QStringLiteral("Dosya yazılamadı: %1\n%2").arg(QDir::toNativeSeparators(path), cause));
    }
}

QString FieldNameOfEdit(const QString& editName) {
    const qsizetype underscore = editName.indexOf(QLatin1Char('_'));
    // "txt_AD" gives "AD"; a name without "_" is returned whole.
    return underscore < 0 ? editName : editName.mid(underscore + 1);
}
