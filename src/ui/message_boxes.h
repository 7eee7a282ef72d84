#pragma once

#include <QString>

class QWidget;

// The program's modal boxes, titled with the application title; tests find them by object name.
// Yes/No/Cancel question ("ConfirmBox"); true only for Yes.
bool AskYesNoCancel(QWidget* parent, const QString& text);
// A plain notice with one OK button.
void ShowInformationBox(QWidget* parent, const QString& text);
// The error box of a command that could not go on ("ErrorBox").
void ShowErrorBox(QWidget* parent, const QString& text);
