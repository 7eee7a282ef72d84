#pragma once

#include <QObject>
#include <functional>

struct AppSettings;
class Prompter;
class QWidget;
class StartupSequence;
class WindowScanner;

// "Genel Ayarlar" and the access password that guards the "Tanımlamalar" tab and the first choice of
// a scanner.
class SettingsCommands : public QObject {
    Q_OBJECT
public:
    // applied: the window takes the settings the settings window may have changed.
    SettingsCommands(StartupSequence& startup, Prompter& prompter, WindowScanner& scanner, QWidget* window,
                     std::function<void(const AppSettings&)> applied);

    bool accessPasswordAccepted();
    // The "Tanımlamalar" tab opens only with the access password; a wrong one is said.
    bool tabChangeAllowed(const QString& tabTitle);
    // The settings window, then the settings it may have changed.
    void ReloadSettings();

private:
    StartupSequence& startup_;
    Prompter& prompter_;
    WindowScanner& scanner_;
    QWidget* window_;
    std::function<void(const AppSettings&)> applied_;
};
