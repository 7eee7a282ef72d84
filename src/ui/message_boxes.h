#pragma once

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
