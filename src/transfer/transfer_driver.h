#pragma once

#include "transfer/record_transfer.h"
#include "transfer/window_system.h"

#include <QObject>
#include <QString>
#include <functional>

struct AppSettings;
class FieldMap;
class Prompter;
class ReadingForm;
class Settings;

// Replaces Ü, Ö, Ş, Ç, İ and Ğ by U, O, S, C, I and G; lower-case letters stay as they are.
QString FoldTurkishLetters(QString text);

// The routes a transfer can take besides another program's form, each built on its own.
struct TransferRoutes {
    // Web mode: the browser, reached through its DevTools address; `browser` is the target window when
    // one is open, else kNoWindow. False when nothing was sent (the transfer is then not counted).
    std::function<bool(WindowHandle browser)> webPage;
    // No target window open and a front-office connection configured; the route counts its own
    // transfers.
    std::function<void()> frontOffice;
};

// TransferRecord for window targets: finds target form 1, else form 2, by class and caption, reloads
// the send list from that form's definition file, prepares every mapped edit's text (name joining,
// birth date, Turkish letters, replacement sections) and delivers it into the control its path
// names. Ends with the status line, which says how many fields went in and names those whose control
// could not be reached, and counts the transfer.
class TransferDriver : public QObject, public RecordTransfer {
    Q_OBJECT
public:
    struct Parts {
        ReadingForm& form;
        const Settings& settings;
        const AppSettings& values;
        Prompter& prompter;
        WindowSystem& windows;
        FieldMap& sendList;
        // Adds 1 to AKTARILDI of the current record.
        std::function<void()> countTransfer;
        TransferRoutes routes;
    };

    explicit TransferDriver(Parts parts, QObject* parent = nullptr);

    void TransferRecord() override;

    const QString& TargetName() const { return targetName_; }

Q_SIGNALS:
    // A transfer begins, whatever route it then takes.
    void transferStarted();

private:
    WindowHandle findTarget();
    void transferToWebPage(WindowHandle browser);
    // The status line after a delivery, and the count.
    void reportSent(const QString& targetName, const QString& report);
    WindowHandle findForm(const QString& caption, const QString& className);
    void fillBirthplaceFromNationality();
    // Returns the report that ends the status line.
    QString sendFields(WindowHandle target);
    QString readSetting(const QString& section, const QString& key, const QString& defaultValue) const;
    QString editNamed(const QString& key) const;

    Parts p_;
    QString targetName_;
};
