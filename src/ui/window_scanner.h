#pragma once

#include "capture/scanner.h"

#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>

struct DeskState;
class ImageSlots;
class Prompter;
class Settings;

// The scanner as the main window uses it: a page into the working image with progress in the status
// bar, the device list for the settings window; device steps run off the window's thread.
class WindowScanner : public QObject {
    Q_OBJECT
public:
    // chooseScanner: no scanner configured yet; asks for the password and opens the settings.
    // makeScanner: the platform's scanner layer, made at the first use.
    WindowScanner(std::function<std::unique_ptr<Scanner>()> makeScanner, const Settings& settings,
                  DeskState& state, Prompter& prompter, ImageSlots& slots,
                  std::function<void()> chooseScanner, QObject* parent = nullptr);
    ~WindowScanner() override;

    bool acquire();
    QStringList names();

private:
    Scanner& scanner();
    void showProgress(int percent);

    const Settings& settings_;
    DeskState& state_;
    Prompter& prompter_;
    ImageSlots& slots_;
    std::function<void()> chooseScanner_;
    std::function<std::unique_ptr<Scanner>()> makeScanner_;
    std::unique_ptr<Scanner> scanner_;
    bool progressShown_ = false;
};
