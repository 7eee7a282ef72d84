/*
 * Lets the operator pick a scanner or fall back to a picture file, and stores a scanner once it is
 * picked. The constructor builds the list and buttons and fills the list through refresh. Refresh
 * calls the supplied name source and turns a raised error or an empty result into a note under the
 * list. Each way out goes through finish, which records the choice and accepts, or through reject.
 * AskScannerOrPicture runs the dialog modally and, only for a scanner, writes the name to the
 * settings file before copying it into the desk state.
 */
#include "ui/scanner_choice_dialog.h"

#include "config/settings.h"
#include "core/desk_state.h"
#include "core/eexception.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Buttons are not auto-default, so Enter goes only to the scan button, which is made default
// explicitly.
QPushButton* button(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}
} // namespace

ScannerChoiceDialog::ScannerChoiceDialog(ScannerNames scannerNames, QWidget* parent)
    : QDialog(parent), scannerNames_(std::move(scannerNames)) {
    setObjectName(QStringLiteral("ScannerChoice"));
    setWindowTitle(QStringLiteral("Tarayıcı Seçiniz"));
    auto* heading = new QLabel(QStringLiteral("Henüz bir tarayıcı seçilmedi. Kimliği hangi tarayıcıyla "
                                              "tarayalım? Seçtiğiniz tarayıcı kaydedilir; sonraki "
                                              "taramalar ona gider."),
                               this);
    heading->setWordWrap(true);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("ScannerList"));
    note_ = new QLabel(this);
    note_->setObjectName(QStringLiteral("ScannerNote"));
    note_->setWordWrap(true);
    scan_ = button(this, "ChooseAndScan", QStringLiteral("Seç ve Tara"));
    scan_->setDefault(true);
    QPushButton* fromFile = button(this, "FromFile", QStringLiteral("Dosyadan Seç"));
    QPushButton* again = button(this, "RefreshScanners", QStringLiteral("Tarayıcı Listesini Yenile"));
    QPushButton* cancel = button(this, "CancelChoice", QStringLiteral("Vazgeç"));
    connect(scan_, &QPushButton::clicked, this, [this] { finish(IntakeChoice::Scanner); });
    connect(fromFile, &QPushButton::clicked, this, [this] { finish(IntakeChoice::PictureFile); });
    connect(again, &QPushButton::clicked, this, &ScannerChoiceDialog::refresh);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { finish(IntakeChoice::Scanner); });
    // Keeps the scan button in step with the selection; a row of -1, after clearing or on an empty
    // list, disables it.
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) { scan_->setEnabled(row >= 0); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(again);
    buttons->addStretch(1);
    buttons->addWidget(scan_);
    buttons->addWidget(fromFile);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(list_, 1);
    layout->addWidget(note_);
    layout->addLayout(buttons);
    resize(520, 300);
    // The first fill happens here, so creating the dialog may block while the driver looks.
    refresh();
}

QString ScannerChoiceDialog::scanner() const {
    const QListWidgetItem* item = list_->currentItem();
    return item != nullptr ? item->text() : QString();
}

void ScannerChoiceDialog::refresh() {
    list_->clear();
    QStringList names;
    QString problem;
    try {
        // A missing name source counts as no scanners; an EException from it keeps its text as the
        // problem and leaves the list empty.
        names = scannerNames_ ? scannerNames_() : QStringList();
    } catch (const EException& error) {
        problem = error.text();
    }
    list_->addItems(names);
    // The not-found text is used only when the source returned nothing without raising; a raised
    // error keeps its own text instead.
    if (names.isEmpty() && problem.isEmpty()) {
        problem = QStringLiteral("Bağlı Tarayıcı Bulunamadı!");
    }
    note_->setText(problem.isEmpty() ? QString()
                                     : problem + QStringLiteral(" Tarayıcıyı bağlayıp listeyi yenileyin "
                                                                "ya da \"Dosyadan Seç\" ile devam edin."));
    note_->setVisible(!problem.isEmpty());
    // Selecting row 0 fires currentRowChanged and enables scanning; the explicit setEnabled also
    // covers the empty case, where the row stays -1 and no signal fires.
    list_->setCurrentRow(names.isEmpty() ? -1 : 0);
    scan_->setEnabled(!names.isEmpty());
}

void ScannerChoiceDialog::finish(IntakeChoice choice) {
    // Double-click or the scan button with no current item does nothing, so the dialog never
    // accepts a Scanner choice without a name.
    if (choice == IntakeChoice::Scanner && scanner().isEmpty()) {
        return;
    }
    choice_ = choice;
    accept();
}

IntakeChoice AskScannerOrPicture(QWidget* parent, ScannerChoiceDialog::ScannerNames scannerNames,
                                 const Settings& settings, DeskState& state) {
    ScannerChoiceDialog dialog(std::move(scannerNames), parent);
    if (dialog.exec() != QDialog::Accepted) {
        return IntakeChoice::Cancelled;
    }
    if (dialog.choice() == IntakeChoice::Scanner) {
        QString error;
        // The settings file is written before the desk state; a failed write raises, so the desk's
        // scanner stays unchanged.
        if (!settings.TryWriteSetting(kMainSettings, QStringLiteral("Common"),
                                      QStringLiteral("Default Scanner"), dialog.scanner(), &error)) {
            RaiseError(error);
        }
        state.scannerName = dialog.scanner();
    }
    return dialog.choice();
}
