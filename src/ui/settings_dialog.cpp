/*
 * Builds the settings window from six raw-text pages plus a basic-settings page that works on the
 * main settings editor and the scanner combo box. Each page's file is read once into a
 * ConfigTextFile kept beside its editor. Save writes every editor back through that object in
 * kSaveOrder, then writes the selected scanner as [Common] Default Scanner. Errors from the
 * scanner source or from saving are shown through the prompter, and a failed save leaves the
 * window open.
 */
#include "ui/settings_dialog.h"

#include "config/secret_box.h"
#include "core/eexception.h"
#include "core/prompter.h"
#include "ui/basic_settings_page.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// The style hint lets font matching fall back to a font of that kind when the family is not
// installed.
QFont fontOf(const QString& family, QFont::StyleHint hint, bool bold = false) {
    QFont font(family);
    font.setStyleHint(hint);
    font.setBold(bold);
    return font;
}

// The order in which saving writes the files.
const QStringList kSaveOrder = {
    QStringLiteral("MEMO_VIZOR"),
    QStringLiteral("MEMO_KIMLIKTANIM"),
    QStringLiteral("MEMO_BARKODLUKIMLIKTANIM"),
    QStringLiteral("MEMO_KIMLIKAKTAR"),
    QStringLiteral("MEMO_KIMLIKAKTAR2"),
    QStringLiteral("MEMO_WEB"),
};
} // namespace

SettingsDialog::SettingsDialog(const AppSettings& values, const Settings& settings, Prompter& prompter,
                               ScannerNames scannerNames, QWidget* parent)
    : QDialog(parent), settings_(settings), prompter_(prompter), scannerNames_(std::move(scannerNames)) {
    setObjectName(QStringLiteral("TFImageAyar"));
    setWindowTitle(QStringLiteral("Ayarlar"));
    resize(932, 526);

    // An empty settingsFile in the values falls back to the resolved path of the main settings
    // file.
    const QString settingsFile =
        values.settingsFile.isEmpty() ? settings.resolve(kMainSettings) : values.settingsFile;
    buildLayout({
        {QStringLiteral("Program Ayarları"), QStringLiteral("MEMO_VIZOR"), settingsFile,
         fontOf(QStringLiteral("Arial"), QFont::SansSerif, true)},
        {QStringLiteral("Özel Kimlik Tanımları"), QStringLiteral("MEMO_KIMLIKTANIM"), values.kimlikTanimFile,
         fontOf(QStringLiteral("Times New Roman"), QFont::Serif)},
        {QStringLiteral("Aktarılan Form Tanımları"), QStringLiteral("MEMO_KIMLIKAKTAR"), values.postInfoFile,
         fontOf(QStringLiteral("Courier"), QFont::TypeWriter)},
        {QStringLiteral("Barkodlu Kimlik Tanımları"), QStringLiteral("MEMO_BARKODLUKIMLIKTANIM"),
         values.barkodluKimlikTanimFile, fontOf(QStringLiteral("Arial"), QFont::SansSerif)},
        {QStringLiteral("Aktarılan 2.Form Tanımları"), QStringLiteral("MEMO_KIMLIKAKTAR2"),
         values.kimlikAktarFile, fontOf(QStringLiteral("Courier"), QFont::TypeWriter)},
        {QStringLiteral("Aktarilan Web Form"), QStringLiteral("MEMO_WEB"), values.webAktarimFile,
         fontOf(QStringLiteral("Courier"), QFont::TypeWriter)},
    });
    // Index 0 is the basic-settings page, which buildLayout inserts ahead of the text pages.
    pages_->setCurrentIndex(0);
    refreshScannerList();
}

void SettingsDialog::buildLayout(const std::vector<Page>& pages) {
    auto* scannerGroup = new QGroupBox(QStringLiteral("Tarayıcı Seç"), this);
    auto* row = new QHBoxLayout(scannerGroup);
    row->addWidget(new QLabel(QStringLiteral("Açılışta Otomatik Seçilecek Tarayıcı "), scannerGroup));
    scannerList_ = new QComboBox(scannerGroup);
    scannerList_->setObjectName(QStringLiteral("CB_TARAYICISEC"));
    scannerList_->setEditable(false);
    scannerList_->setMinimumWidth(260);
    row->addWidget(scannerList_, 1);
    const auto addButton = [&](const QString& name, const QString& caption) {
        auto* button = new QPushButton(caption, scannerGroup);
        button->setObjectName(name);
        button->setAutoDefault(false);
        row->addWidget(button);
        return button;
    };
    QPushButton* refresh =
        addButton(QStringLiteral("BUTTON_TARAYICI_YENILE"), QStringLiteral("Tarayıcı Listesini Yenile"));
    QPushButton* saveButton =
        addButton(QStringLiteral("BTN_TARAYICI_OCR_KAYDET"), QStringLiteral("Ayarları ve Tarayıcıyı Kaydet"));
    QPushButton* leave = addButton(QStringLiteral("Button1"), QStringLiteral("Kaydetmeden Çık"));
    connect(refresh, &QPushButton::clicked, this, &SettingsDialog::refreshScannerList);
    connect(saveButton, &QPushButton::clicked, this, &SettingsDialog::save);
    connect(leave, &QPushButton::clicked, this, &QDialog::reject);

    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("PC"));
    for (const Page& page : pages) {
        auto* edit = new QPlainTextEdit(pages_);
        edit->setObjectName(page.editor);
        edit->setFont(page.font);
        edit->setLineWrapMode(QPlainTextEdit::NoWrap);
        edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        // The file is read before the tab is added; its ConfigTextFile is moved into editors_ so
        // that saving writes through the same object that read it.
        ConfigTextFile file = ConfigTextFile::read(page.path);
        edit->setPlainText(file.text());
        pages_->addTab(edit, page.tab);
        editors_.push_back({edit, page.path, std::move(file)});
    }

    // Added after the loop because it needs the main settings editor, which exists only then;
    // insertTab still places it first.
    pages_->insertTab(0,
                      new BasicSettingsPage(editor(QStringLiteral("MEMO_VIZOR")).edit, scannerList_,
                                            settings_.programFolder(), DefaultSecretKeyFile(), pages_),
                      QStringLiteral("Temel Ayarlar"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scannerGroup);
    layout->addWidget(pages_, 1);
}

// A linear search by object name; an unknown name raises instead of returning, so callers never
// get a missing editor.
SettingsDialog::Editor& SettingsDialog::editor(const QString& objectName) {
    for (Editor& e : editors_) {
        if (e.edit->objectName() == objectName) {
            return e;
        }
    }
    RaiseError(QStringLiteral("Düzenleyici yok: %1").arg(objectName));
}

void SettingsDialog::refreshScannerList() {
    scannerList_->clear();
    try {
        const QStringList names = scannerNames_ ? scannerNames_() : QStringList();
        // An empty list is raised as an error so it reaches the same error box as driver failures,
        // with the combo box left empty.
        if (names.isEmpty()) {
            RaiseError(QStringLiteral("Bağlı Tarayıcı Bulunamadı!"));
        }
        scannerList_->addItems(names);
        // With names A, B and a configured B, the index set below is 1; a configured C gives -1.
        const QString configured = settings_.ReadSetting(kMainSettings, QStringLiteral("Common"),
                                                         QStringLiteral("Default Scanner"), QString());
        // Exactly equal, the first such entry; no entry selected when none is.
        scannerList_->setCurrentIndex(static_cast<int>(names.indexOf(configured)));
    } catch (const EException& error) {
        prompter_.ShowError(error.text());
    }
}

void SettingsDialog::saveFiles() {
    // kSaveOrder names all six editors, so every page is written in this fixed order, not the tab
    // order, unless a write raises.
    for (const QString& name : kSaveOrder) {
        const Editor& e = editor(name);
        // A write that raises leaves the loop at once, and save catches it.
        e.file.write(e.path, e.edit->toPlainText());
    }
    QString error;
    // A failed scanner write raises just as a failed file write does, so save shows it and keeps
    // the window open.
    if (!settings_.TryWriteSetting(kMainSettings, QStringLiteral("Common"), QStringLiteral("Default Scanner"),
                                   scannerList_->currentText(), &error)) {
        RaiseError(error);
    }
}

void SettingsDialog::save() {
    try {
        saveFiles();
    } catch (const EException& error) {
        prompter_.ShowError(error.text());
        return;
    }
    // The window is accepted before the confirmation message, so the message shows with the
    // settings window already hidden.
    accept();
    prompter_.ShowMessage(QStringLiteral("Tarayıcı ve OCR Ayarlarınız Kaydedildi"));
}
