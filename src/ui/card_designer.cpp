/*
 * Runs the template editor: a fixed-width text editor beside a CardPageView, kept in step by a 250
 * ms single-shot timer that restarts on every text change, so the card is rebound only after
 * typing pauses. refreshPreview binds the text to values_ and shows the result, or keeps the last
 * good card and shows the error. save refreshes at once, writes through CardTemplateFile and
 * clears the modified flag, which openInSvgEditor and reloadFromDisk both test. A file watcher
 * brings outside saves back into the editor while it has no unsaved edits.
 */
#include "ui/card_designer.h"

#include "core/eexception.h"
#include "ui/card_page_view.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileSystemWatcher>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

CardDesigner::CardDesigner(CardTemplateFile file, CardValues values, const QByteArray& text, QWidget* parent)
    : QDialog(parent), file_(std::move(file)), values_(std::move(values)) {
    setObjectName(QStringLiteral("CardDesigner"));
    setWindowTitle(QStringLiteral("Çıktı Dizaynı"));
    resize(1180, 820);

    text_ = new QPlainTextEdit(this);
    text_->setObjectName(QStringLiteral("TemplateText"));
    text_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    text_->setPlainText(QString::fromUtf8(text));
    // The loaded text counts as unmodified, so an external change can replace it until the
    // operator types.
    text_->document()->setModified(false);
    preview_ = new CardPageView(this);
    error_ = new QLabel(this);
    error_->setObjectName(QStringLiteral("TemplateError"));
    error_->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
    error_->setWordWrap(true);
    auto* path = new QLabel(QDir::toNativeSeparators(file_.path()), this);
    path->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* buttons = new QDialogButtonBox(this);
    auto* saveButton = buttons->addButton(QStringLiteral("Kaydet"), QDialogButtonBox::ActionRole);
    saveButton->setObjectName(QStringLiteral("SaveTemplate"));
    auto* editorButton =
        buttons->addButton(QStringLiteral("SVG Düzenleyicide Aç"), QDialogButtonBox::ActionRole);
    editorButton->setObjectName(QStringLiteral("OpenInSvgEditor"));
    auto* closeButton = buttons->addButton(QStringLiteral("Kapat"), QDialogButtonBox::RejectRole);
    closeButton->setObjectName(QStringLiteral("CloseDesigner"));
    connect(saveButton, &QPushButton::clicked, this, &CardDesigner::save);
    connect(editorButton, &QPushButton::clicked, this, &CardDesigner::openInSvgEditor);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* left = new QWidget(this);
    auto* leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(0, 0, 0, 0);
    leftColumn->addWidget(path);
    leftColumn->addWidget(text_, 1);
    leftColumn->addWidget(error_);
    auto* split = new QSplitter(this);
    split->addWidget(left);
    split->addWidget(preview_);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);
    split->setSizes({620, 540});
    auto* column = new QVBoxLayout(this);
    column->addWidget(split, 1);
    column->addWidget(buttons);

    refresh_ = new QTimer(this);
    refresh_->setSingleShot(true);
    refresh_->setInterval(250);
    connect(refresh_, &QTimer::timeout, this, &CardDesigner::refreshPreview);
    // Each change restarts the timer, so a burst of keystrokes costs one rebind 250 ms after the
    // last.
    connect(text_, &QPlainTextEdit::textChanged, refresh_, qOverload<>(&QTimer::start));
    watcher_ = new QFileSystemWatcher({file_.path()}, this);
    connect(watcher_, &QFileSystemWatcher::fileChanged, this, &CardDesigner::reloadFromDisk);
    // The first card is drawn at once instead of after the timer.
    refreshPreview();
}

QString CardDesigner::templateText() const {
    return text_->toPlainText();
}

QString CardDesigner::errorText() const {
    return error_->text();
}

void CardDesigner::refreshPreview() {
    try {
        preview_->showCard(BindCard(templateText().toUtf8(), values_));
        error_->clear();
    } catch (const EException& e) {
        // The last card that parsed stays in view while the text is being mended.
        error_->setText(e.text());
    }
}

bool CardDesigner::save() {
    // A pending refresh is dropped and run now, so the error label matches exactly the text being
    // written.
    refresh_->stop();
    refreshPreview();
    try {
        // Write failures arrive as EException; their message replaces whatever error was shown.
        file_.save(templateText().toUtf8());
    } catch (const EException& e) {
        error_->setText(e.text());
        return false;
    }
    text_->document()->setModified(false);
    return true;
}

void CardDesigner::openInSvgEditor() {
    // Unsaved edits are saved first so the external editor opens the same text; when that save
    // fails the file is not opened.
    if (text_->document()->isModified() && !save()) {
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(file_.path()));
}

void CardDesigner::reloadFromDisk() {
    // A save that replaces the file drops it from the watch.
    if (!watcher_->files().contains(file_.path())) {
        watcher_->addPath(file_.path());
    }
    if (text_->document()->isModified()) {
        return;
    }
    QFile file(file_.path());
    if (!file.open(QIODevice::ReadOnly)) {
        return;
    }
    const QString text = QString::fromUtf8(file.readAll());
    // Identical text is skipped, so a change event caused by this dialog's own save neither resets
    // the editor nor redraws.
    if (text != templateText()) {
        text_->setPlainText(text);
        text_->document()->setModified(false);
        refreshPreview();
    }
}
