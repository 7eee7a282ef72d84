#pragma once

#include <QDialog>
#include <optional>

class QLineEdit;

// The access password prompt: one masked edit, "Devam" accepts, "Vazgeç" cancels.
class PasswordDialog : public QDialog {
    Q_OBJECT
public:
    explicit PasswordDialog(QWidget* parent = nullptr);

    QString password() const;

    // Shows a prompt centred on parent; nullopt when cancelled.
    static std::optional<QString> ask(QWidget* parent);

private:
    QLineEdit* editSifre_;
};
