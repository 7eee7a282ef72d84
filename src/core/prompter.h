#pragma once

#include "core/eexception.h"

#include <QString>
#include <exception>
#include <functional>

// Everything the logic asks of the operator or tells them. The main window answers with real
// dialogs; tests answer with scripted replies.
class Prompter {
public:
    virtual ~Prompter() = default;
    // Text into the status bar's first panel.
    virtual void ShowStatus(const QString& text) = 0;
    // Yes/No/Cancel question titled with the application title; only Yes is true.
    virtual bool Confirm(const QString& text) = 0;
    // Plain notice with one OK button.
    virtual void ShowMessage(const QString& text) = 0;
    // Error box of the top-level handler.
    virtual void ShowError(const QString& text) = 0;
};

// Runs a step that has no command handler around it (a toggle, a menu, a signal) and shows its error.
inline void RunShowingErrors(Prompter& prompter, const std::function<void()>& step) {
    try {
        step();
    } catch (const EException& error) {
        prompter.ShowError(error.text());
    } catch (const std::exception& error) {
        prompter.ShowError(QString::fromLocal8Bit(error.what()));
    }
}

// Swallows everything; for headless runs before a window exists.
class SilentPrompter : public Prompter {
public:
    void ShowStatus(const QString&) override {}
    bool Confirm(const QString&) override { return false; }
    void ShowMessage(const QString&) override {}
    void ShowError(const QString&) override {}
};
