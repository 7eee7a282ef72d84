#pragma once

#include <QObject>
#include <QString>

class QAction;
class QWidget;
class RecordStore;

// The registration card of the record current in the record list (read from the store, not from the
// edits): "Yazdır" (F4) prints it through the preview, or opens the designer when the design flag is
// up; "Çıktı Dizaynı" raises the flag and does the same. The front-office window's "Yazdır" button
// calls PrintRegistrationCard after setting the flag from its Ctrl key.
class RegistrationCardCommands : public QObject {
    Q_OBJECT
public:
    // programFolder ends with a separator.
    RegistrationCardCommands(QString programFolder, RecordStore& store, QWidget* window);

    void bindTo(QAction* print, QAction* design);

    // Print or design according to the design flag, which it clears. Throws EException when the
    // template cannot be made, read or parsed, or the record cannot be read.
    void PrintRegistrationCard();

private:
    QString programFolder_;
    RecordStore& store_;
    QWidget* window_;
};
