/*
 * Builds the fixed-size access password prompt and its static ask helper, which shows it modally
 * over a parent and hands back the typed text only when the dialog is accepted.
 */
#include "ui/password_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

PasswordDialog::PasswordDialog(QWidget* parent) : QDialog(parent), editSifre_(new QLineEdit(this)) {
    setObjectName(QStringLiteral("TFSifreSor"));
    setWindowTitle(QStringLiteral("Şifre Sor"));
    setFixedSize(344, 159);

    auto* heading = new QLabel(QStringLiteral("Lütfen Yetki Şifresini Giriniz"), this);
    heading->setObjectName(QStringLiteral("Panel1"));
    heading->setAlignment(Qt::AlignCenter);
    heading->setFrameShape(QFrame::StyledPanel);
    QFont headingFont = heading->font();
    headingFont.setBold(true);
    heading->setFont(headingFont);

    editSifre_->setObjectName(QStringLiteral("EditSifre"));
    editSifre_->setEchoMode(QLineEdit::Password);
    // Every character shows as a star, as the prompt always did.
    editSifre_->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    QFont editFont = editSifre_->font();
    editFont.setPointSize(16);
    editSifre_->setFont(editFont);

    auto* devam = new QPushButton(QStringLiteral("Devam"), this);
    devam->setObjectName(QStringLiteral("BtnDevam"));
    // As the default button, Devam is what Enter in the edit triggers, so typing the password and
    // pressing Enter accepts.
    devam->setDefault(true);
    auto* vazgec = new QPushButton(QStringLiteral("Vazgeç"), this);
    vazgec->setObjectName(QStringLiteral("BtnVazgec"));
    connect(devam, &QPushButton::clicked, this, &QDialog::accept);
    connect(vazgec, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(devam);
    buttons->addWidget(vazgec);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(editSifre_);
    layout->addLayout(buttons);
    editSifre_->setFocus();
}

QString PasswordDialog::password() const {
    // ask reads this after exec returns; the edit still holds the text then.
    return editSifre_->text();
}

std::optional<QString> PasswordDialog::ask(QWidget* parent) {
    PasswordDialog prompt(parent);
    if (parent) {
        // Moving by the parent's frame centre minus the dialog's own centre lines the centres up:
        // a parent centred at (800, 500) and this 344 by 159 dialog, centred at (171, 79), give a
        // top-left of (629, 421).
        prompt.move(parent->frameGeometry().center() - prompt.rect().center());
    }
    if (prompt.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return prompt.password();
}
