#pragma once

#include "core/prompter.h"

#include <QString>

class QWidget;

// The program's modal boxes, titled with the application title; tests find them by object name.
// Yes/No/Cancel question ("ConfirmBox"); true only for Yes.
bool AskYesNoCancel(QWidget* parent, const QString& text);
// The busy cursor over the whole application while the desk works; put back however it ends.
class BusyCursor {
public:
    BusyCursor() = default;
    ~BusyCursor() { show(false); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
    void show(bool busy);

private:
    bool shown_ = false;
};

// A plain notice with one OK button.
void ShowInformationBox(QWidget* parent, const QString& text);
// The error box of a command that could not go on ("ErrorBox").
void ShowErrorBox(QWidget* parent, const QString& text);

// Asks and tells with the boxes above, over the given window (a dialog that stays on top keeps its
// questions in front of it).
class WidgetPrompter : public Prompter {
public:
    explicit WidgetPrompter(QWidget* parent, Prompter& statusLine)
        : parent_(parent), statusLine_(statusLine) {}
    void ShowStatus(const QString& text) override { statusLine_.ShowStatus(text); }
    bool Confirm(const QString& text) override { return AskYesNoCancel(parent_, text); }
    void ShowMessage(const QString& text) override { ShowInformationBox(parent_, text); }
    void ShowError(const QString& text) override { ShowErrorBox(parent_, text); }

private:
    QWidget* parent_;
    Prompter& statusLine_;
};
