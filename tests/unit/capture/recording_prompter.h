#pragma once

#include "core/prompter.h"

#include <QStringList>

// Keeps every text the logic shows, in order, marked with where it went.
class RecordingPrompter : public Prompter {
public:
    void ShowStatus(const QString& text) override { shown << QStringLiteral("status: ") + text; }
    bool Confirm(const QString& text) override {
        shown << QStringLiteral("confirm: ") + text;
        return confirmAnswer;
    }
    void ShowMessage(const QString& text) override { shown << QStringLiteral("message: ") + text; }
    void ShowError(const QString& text) override { shown << QStringLiteral("error: ") + text; }

    QStringList shown;
    bool confirmAnswer = false;
};
