/*
 * Builds a modal dialog for choosing the document kind. A preview of the working image sits above
 * a list of known names; "Devam" accepts and "Vazgeç" rejects, and the caller reads chosenText()
 * after acceptance. The preview draws from the dialog's own ImageSlots, not from the main
 * window's.
 */
#include "ui/document_type_dialog.h"

#include "ui/image_view.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

DocumentTypeDialog::DocumentTypeDialog(const QStringList& names, const QImage& workingImage, QWidget* parent,
                                       Use use)
    : QDialog(parent), names_(new QComboBox(this)) {
    setObjectName(QStringLiteral("TFKimlikSec"));
    setWindowTitle(QStringLiteral("Kimlik Seçimi"));
    resize(415, 360);
    auto* layout = new QVBoxLayout(this);
    preview_.setImage(ImageSlot::Work, workingImage);
    auto* view = new ImageView(preview_, ImageSlot::Work, this);
    layout->addWidget(view, 1);
    auto* label = new QLabel(QStringLiteral("Lütfen okunacak kimliği seçiniz veya yazınız"), this);
    label->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(label);
    names_->setObjectName(QStringLiteral("cbKimlik"));
    // Only teach mode lets the operator type a name that is not in the list. NoInsert keeps a
    // typed name out of the list, so chosenText() takes it from the edit text.
    names_->setEditable(use == Use::Teaching);
    names_->setInsertPolicy(QComboBox::NoInsert);
    names_->addItems(names);
    // Starting with no selection forces a deliberate choice. The currentTextChanged hook below
    // keeps "Devam" disabled until the text is non-blank after trimming.
    names_->setCurrentIndex(-1);
    layout->addWidget(names_);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("Devam"), this);
    ok->setObjectName(QStringLiteral("SBOk"));
    auto* cancel = new QPushButton(QStringLiteral("Vazgeç"), this);
    cancel->setObjectName(QStringLiteral("SBVazgec"));
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    // "Devam" without a kind would read the page as nothing and file settings under an empty name.
    ok->setEnabled(false);
    connect(names_, &QComboBox::currentTextChanged, ok,
            [ok](const QString& text) { ok->setEnabled(!text.trimmed().isEmpty()); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    names_->setFocus();
    // In teach mode a stretch takes the hidden picture's place, so the dialog shrinks to its list
    // and buttons.
    if (use == Use::Teaching) {
        view->hide();
        layout->addStretch(1);
        resize(415, 140);
    }
}

QString DocumentTypeDialog::chosenText() const {
    return names_->currentText();
}
