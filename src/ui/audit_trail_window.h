#pragma once

#include "records/audit_trail.h"

#include <QDialog>
#include <QList>

class QDateEdit;
class QLabel;
class QTableWidget;
class RecordStore;

// "İşlem Kayıtları" of the definitions tab: the audit trail of a span of days, newest first, and its
// export as a CSV file for the data-protection officer.
class AuditTrailWindow : public QDialog {
    Q_OBJECT
public:
    AuditTrailWindow(RecordStore& store, QWidget* parent = nullptr);

    // Reads the rows of the chosen days again; throws EException when the table cannot be read.
    void list();
    // Writes every row of the chosen days; throws EException when the file cannot be written.
    void exportCsv(const QString& path);

    QTableWidget* table() const { return table_; }
    QDateEdit* fromDate() const { return from_; }
    QDateEdit* toDate() const { return to_; }

private:
    void chooseFileAndExport();

    RecordStore& store_;
    QDateEdit* from_;
    QDateEdit* to_;
    QTableWidget* table_;
    QLabel* count_;
};
