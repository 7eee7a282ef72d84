#pragma once

#include <QList>
#include <QObject>
#include <QString>

// One row of a target form's field map: a field name (the edit's name after its first "_") and where
// it goes: the target control's class, one blank and its control path; empty when it is not sent.
struct FieldMapRow {
    QString key;
    QString value;
    bool operator==(const FieldMapRow&) const = default;
};

// The send list of the current target (VLE on the main window): the rows of a definition file in file
// order, which is the sending order.
class FieldMap : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    const QList<FieldMapRow>& rows() const { return rows_; }
    void setRows(QList<FieldMapRow> rows);
    // Replaces the rows by the file's lines; a missing file leaves the rows as they are.
    bool loadFrom(const QString& definitionFile);
    // The value of the first row with the key; empty when there is none.
    QString valueOf(const QString& key) const;

Q_SIGNALS:
    void rowsChanged();

private:
    QList<FieldMapRow> rows_;
};

// Lines "key=value" of a definition file (UTF-8, UTF-16 with a byte-order mark or code page 1254).
QList<FieldMapRow> ReadDefinitionFile(const QString& path);
// Writes the rows in UTF-8 without a byte-order mark; raises when the file cannot be written.
void WriteDefinitionFile(const QString& path, const QList<FieldMapRow>& rows);
// The field name of a labelled edit: everything up to and including its first "_" removed.
QString FieldNameOfEdit(const QString& editName);
