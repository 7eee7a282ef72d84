#pragma once

#include "session/scan_screen.h"

#include <QDialog>
#include <QStringList>
#include <functional>
#include <optional>

struct DeskState;
class QLabel;
class QListWidget;
class QPushButton;
class Settings;

// What F2 offers when no scanner is chosen yet (object name ScannerChoice): the attached scanners, the
// same list the settings window shows, or "Dosyadan Seç". No access password: it only picks among the
// scanners on this computer, as the list of the settings window does.
class ScannerChoiceDialog : public QDialog {
    Q_OBJECT
public:
    // Names of the attached scanners; may block while the driver looks, and may raise.
    using ScannerNames = std::function<QStringList()>;

    ScannerChoiceDialog(ScannerNames scannerNames, QWidget* parent = nullptr);

    IntakeChoice choice() const { return choice_; }
    QString scanner() const;
    void refresh();

private:
    void finish(IntakeChoice choice);

    ScannerNames scannerNames_;
    QListWidget* list_ = nullptr;
    QLabel* note_ = nullptr;
    QPushButton* scan_ = nullptr;
    IntakeChoice choice_ = IntakeChoice::Cancelled;
};

// Asks; a chosen scanner becomes [Common] "Default Scanner" in the file and the desk's scanner.
IntakeChoice AskScannerOrPicture(QWidget* parent, ScannerChoiceDialog::ScannerNames scannerNames,
                                 const Settings& settings, DeskState& state);
