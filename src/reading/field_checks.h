#pragma once

#include <QColor>
#include <QHash>
#include <QObject>
#include <QString>

class ReadingForm;

// Background of an edit whose text breaks its rule ($AAAAFF in the old BGR notation). The normal
// colour is the palette's own window colour, so it is not fixed here.
inline const QColor kFieldWarningColour = QColor(0xFF, 0xAA, 0xAA);

// Watches six fields of the reading form and marks the ones whose text breaks their rule. It listens
// to the form, so every change counts, whether typed, read or shown from a record. The marks only
// inform: text and saving are never touched. Edits bind to markChanged / isWarning.
class FieldChecks : public QObject {
    Q_OBJECT
public:
    FieldChecks(ReadingForm& form, QString dateSeparator = QStringLiteral("."), QObject* parent = nullptr);

    // Applies to the next change of the date; the current mark stays until then.
    void setDateSeparator(const QString& separator) { dateSeparator_ = separator; }

    bool isWarning(const QString& field) const { return warnings_.value(field, false); }
    static bool hasCheck(const QString& field);

    // One handler per checked field, run on every change of its text.
    void change_tcno();
    void change_dt();
    void change_serino();
    void change_ciltno();
    void change_ailesirano();
    void change_sirano();

    void MarkDigitField(const QString& field);
    void MarkDateField(const QString& field);

Q_SIGNALS:
    // Sent only when a field's mark really changes.
    void markChanged(const QString& field, bool warning);

private:
    void onTextChanged(const QString& field);
    void mark(const QString& field, bool warning);

    ReadingForm& form_;
    QString dateSeparator_;
    QHash<QString, bool> warnings_;
};
