/*
 * Builds the basic-settings page as four groups of fields (scanner, record database, transfer,
 * retention) on a two-column grid inside a scroll area, and binds each field to one key of the INI
 * text held by the settings editor. Reading goes through value, which parses the editor's whole
 * text on each call. Writing goes through store, which parses the text, sets one key and puts the
 * whole text back. load fills every field with loading_ set, so the change signals that filling
 * fires write nothing back; it runs at construction and each time the page is shown. The transfer
 * choice is one radio group whose mode is derived from, and written back to, several keys in two
 * sections.
 */
#include "ui/basic_settings_page.h"

#include "config/ini_file.h"
#include "records/connection_string.h"
#include "records/retention.h"
#include "ui/connection_fields.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Section and key names are matched exactly as written, so renaming one stops the page from
// finding keys already stored in existing settings.
const QString kCommon = QStringLiteral("Common");
const QString kScanner = QStringLiteral("Scanner");
const QString kResolutionKey = QStringLiteral("Default Resolution");
const QString kRecords = QStringLiteral("Kimlik Veritabani");
const QString kConnectionKey = QStringLiteral("Connection String");
const QString kConnectTimeoutKey = QStringLiteral("Bağlantı Zaman Aşımı (sn)");
const QString kTransfer = QStringLiteral("Aktarim");
const QString kWebKey = QStringLiteral("Web Sayfasina Aktarim Yapilacak");
const QString kDevToolsKey = QStringLiteral("Web Tarayici DevTools Adresi");
const QString kWebFormKey = QStringLiteral("Web Form Adresi");
const QString kFrontOfficeSection = QStringLiteral("Quorvel Otel");
const QString kFrontOfficeKey = QStringLiteral("ConnectionStr");
// Name and class keys come in pairs; loadTransfer and showTransfer read the names at indexes 0 and
// 2, so this order must be kept.
const QStringList kTargetFormKeys = {
    QStringLiteral("Aktarilacak Form Adi"), QStringLiteral("Aktarilacak Form Class"),
    QStringLiteral("Aktarilacak 2.Form Adi"), QStringLiteral("Aktarilacak 2.Form Class")};

// Wrapped grey caption used for the explanatory notes in the groups.
QLabel* note(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(90, 90, 90));
    label->setPalette(palette);
    return label;
}

// Spin box for a retention span of 0 to 36500 days; at 0 it shows the special value text in place
// of a number, matching the "0" default used for the retention keys.
QSpinBox* daysBox(const char* name, QWidget* parent) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(0, 36500);
    box->setSuffix(QStringLiteral(" gün"));
    box->setSpecialValueText(QStringLiteral("Kapalı (silinmez)"));
    return box;
}

} // namespace

// text_ is set before the build methods run because their handlers write through store; no
// settings text is copied, since every read and write goes to the editor.
BasicSettingsPage::BasicSettingsPage(QPlainTextEdit* settingsText, QComboBox* scannerList,
                                     const QString& programFolder, const QString& keyFile, QWidget* parent)
    : QScrollArea(parent), text_(settingsText) {
    setObjectName(QStringLiteral("BasicSettings"));
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    auto* inside = new QWidget(this);
    auto* grid = new QGridLayout(inside);
    grid->addWidget(note(QStringLiteral("Sık değiştirilen ayarlar. Buradaki her değişiklik \"Program "
                                        "Ayarları\" sekmesindeki metne de yazılır; \"Ayarları ve "
                                        "Tarayıcıyı Kaydet\" ile kaydedilir."),
                         inside),
                    0, 0, 1, 2);
    // Grid: the note spans both columns, scanner and database stack in column 0, transfer spans
    // rows 1–2 of column 1 with retention under it, and row 4 takes the spare height.
    grid->addWidget(buildScanner(scannerList), 1, 0);
    grid->addWidget(buildDatabase(programFolder, keyFile), 2, 0, 2, 1);
    grid->addWidget(buildTransfer(programFolder, keyFile), 1, 1, 2, 1);
    grid->addWidget(buildRetention(), 3, 1);
    grid->setRowStretch(4, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    setWidget(inside);
    // load runs last, after every group has created its widgets, and fills them under loading_ so
    // none of the connections made above writes back.
    load();
}

QWidget* BasicSettingsPage::buildScanner(QComboBox* scannerList) {
    auto* group = new QGroupBox(QStringLiteral("Tarayıcı"), this);
    auto* form = new QFormLayout(group);
    auto* scanner = new QComboBox(group);
    scanner->setObjectName(QStringLiteral("BasicScanner"));
    // Sharing the window's model means both combos list the same scanners without copying entries.
    scanner->setModel(scannerList->model());
    scanner->setCurrentIndex(scannerList->currentIndex());
    // The two connections mirror the index both ways; setCurrentIndex emits only when the index
    // actually changes, so the echo stops after one round.
    connect(scannerList, &QComboBox::currentIndexChanged, scanner, &QComboBox::setCurrentIndex);
    connect(scanner, &QComboBox::currentIndexChanged, scannerList, &QComboBox::setCurrentIndex);
    form->addRow(QStringLiteral("Tarayıcı"), scanner);
    resolution_ = new QComboBox(group);
    resolution_->setObjectName(QStringLiteral("ScanResolution"));
    resolution_->setEditable(true);
    resolution_->addItems({QStringLiteral("150"), QStringLiteral("200"), QStringLiteral("300"),
                           QStringLiteral("400"), QStringLiteral("600")});
    // Typed values are limited to integers from 50 to 2400; an empty text can still occur while
    // typing, which the handler skips.
    resolution_->setValidator(new QIntValidator(50, 2400, resolution_));
    // An empty text is not stored; passing "300" as the default means an absent key is not added
    // just to hold 300.
    connect(resolution_, &QComboBox::currentTextChanged, this, [this](const QString& dpi) {
        if (!dpi.isEmpty()) {
            store(kScanner, kResolutionKey, dpi, QStringLiteral("300"));
        }
    });
    form->addRow(QStringLiteral("Çözünürlük (dpi)"), resolution_);
    return group;
}

QWidget* BasicSettingsPage::buildDatabase(const QString& programFolder, const QString& keyFile) {
    auto* group = new QGroupBox(QStringLiteral("Kayıt Veritabanı"), this);
    auto* column = new QVBoxLayout(group);
    // true adds the SQLite file choice ahead of the server kinds.
    records_ = new ConnectionFields(true, programFolder, keyFile, group);
    records_->setObjectName(QStringLiteral("RecordDatabase"));
    // Every rebuilt string goes straight into the records section; with the default string as
    // fallback, choosing it adds no key when none was there.
    connect(records_, &ConnectionFields::changed, this, [this](const QString& text) {
        store(kRecords, kConnectionKey, text, DefaultConnectionString());
    });
    column->addWidget(records_);
    column->addWidget(note(QStringLiteral("Şifre kullanıcıya özel şifrelenerek saklanır. Yeni veritabanı "
                                          "programın bir sonraki açılışında kullanılır."),
                           group));
    column->addStretch(1);
    return group;
}

QWidget* BasicSettingsPage::buildTransfer(const QString& programFolder, const QString& keyFile) {
    auto* group = new QGroupBox(QStringLiteral("Aktarım"), this);
    auto* column = new QVBoxLayout(group);
    // Button ids are the Transfer values, so checkedId() and button(mode) map directly to the
    // enum.
    transfer_ = new QButtonGroup(group);
    const auto option = [&](Transfer id, const char* name, const QString& caption) {
        auto* radio = new QRadioButton(caption, group);
        radio->setObjectName(QString::fromLatin1(name));
        transfer_->addButton(radio, id);
        column->addWidget(radio);
    };
    option(None, "TransferNone", QStringLiteral("Aktarım yok"));
    option(Window, "TransferWindow", QStringLiteral("Başka bir programın penceresine"));
    // The note's text is set by showTransfer from the loaded target forms.
    windowNote_ = note(QString(), group);
    column->addWidget(windowNote_);
    option(WebPage, "TransferWebPage", QStringLiteral("Web sayfasına (tarayıcının DevTools adresiyle)"));
    webFields_ = new QWidget(group);
    auto* web = new QFormLayout(webFields_);
    web->setContentsMargins(20, 0, 0, 0);
    devTools_ = new QLineEdit(webFields_);
    devTools_->setObjectName(QStringLiteral("DevToolsAddress"));
    devTools_->setPlaceholderText(QStringLiteral("http://127.0.0.1:9222"));
    webForm_ = new QLineEdit(webFields_);
    webForm_->setObjectName(QStringLiteral("WebFormAddress"));
    web->addRow(QStringLiteral("DevTools adresi"), devTools_);
    web->addRow(QStringLiteral("Web form adresi"), webForm_);
    column->addWidget(webFields_);
    option(FrontOffice, "TransferFrontOffice", QStringLiteral("Ön büro programının veritabanına"));
    frontOffice_ = new ConnectionFields(false, programFolder, keyFile, group);
    frontOffice_->setObjectName(QStringLiteral("FrontOfficeDatabase"));
    column->addWidget(frontOffice_);
    column->addStretch(1);
    // idClicked fires on the operator's click, not on the setChecked done by loadTransfer, so
    // loading stores nothing through this path.
    connect(transfer_, &QButtonGroup::idClicked, this, [this] {
        showTransfer();
        storeTransfer();
    });
    // textEdited rather than textChanged, so the setText calls in loadTransfer do not write.
    connect(devTools_, &QLineEdit::textEdited, this,
            [this](const QString& t) { store(kTransfer, kDevToolsKey, t); });
    connect(webForm_, &QLineEdit::textEdited, this,
            [this](const QString& t) { store(kTransfer, kWebFormKey, t); });
    // A new front-office string goes through storeTransfer, which also clears the web flag and the
    // window keys for that mode.
    connect(frontOffice_, &ConnectionFields::changed, this, &BasicSettingsPage::storeTransfer);
    return group;
}

QWidget* BasicSettingsPage::buildRetention() {
    auto* group = new QGroupBox(QStringLiteral("Misafir Verilerinin Saklama Süreleri"), this);
    auto* form = new QFormLayout(group);
    imageDays_ = daysBox("ImageRetentionDays", group);
    personalDays_ = daysBox("PersonalRetentionDays", group);
    keepUntransferred_ =
        new QCheckBox(QStringLiteral("Aktarılmamış kayıtlar aktarılana kadar beklesin"), group);
    keepUntransferred_->setObjectName(QStringLiteral("KeepUntransferred"));
    form->addRow(QStringLiteral("Kimlik resimleri silinsin (çıkıştan sonra)"), imageDays_);
    form->addRow(QStringLiteral("Kişisel bilgiler maskelensin (çıkıştan sonra)"), personalDays_);
    form->addRow(QString(), keepUntransferred_);
    // Day counts are stored as decimal text with "0" as default, so a span left off adds no key.
    connect(imageDays_, &QSpinBox::valueChanged, this, [this](int days) {
        store(kPrivacySection, kImageRetentionKey, QString::number(days), QStringLiteral("0"));
    });
    connect(personalDays_, &QSpinBox::valueChanged, this, [this](int days) {
        store(kPrivacySection, kPersonalRetentionKey, QString::number(days), QStringLiteral("0"));
    });
    // Stored as "1" or "0" with "1" as default, matching load, which treats anything but "0" as
    // on.
    connect(keepUntransferred_, &QCheckBox::toggled, this, [this](bool on) {
        store(kPrivacySection, kKeepUntransferredKey, on ? QStringLiteral("1") : QStringLiteral("0"),
              QStringLiteral("1"));
    });
    return group;
}

// A missing key yields the fallback; the result is trimmed in both cases, so surrounding spaces in
// the text never reach a field.
QString BasicSettingsPage::value(const QString& section, const QString& key, const QString& fallback) const {
    return IniFile::fromText(text_->toPlainText()).value(section, key).value_or(fallback).trimmed();
}

void BasicSettingsPage::store(const QString& section, const QString& key, const QString& text,
                              const QString& fallback) {
    // Filling fields in load fires their change signals; those must not rewrite the text being
    // read.
    if (loading_) {
        return;
    }
    IniFile ini = IniFile::fromText(text_->toPlainText());
    const std::optional<QString> old = ini.value(section, key);
    // Nothing is written when nothing would change: a present key whose trimmed value already
    // equals the text, or an absent key whose text equals the default. Example: resolution absent
    // and 300 chosen writes nothing; absent and 600 chosen adds the key with 600.
    if (old ? old->trimmed() == text : text == fallback) {
        return;
    }
    ini.setValue(section, key, text);
    // The whole editor text is replaced by the rewritten INI, so every field bound to the editor
    // sees the change.
    text_->setPlainText(ini.text());
}

void BasicSettingsPage::load() {
    loading_ = true;
    resolution_->setCurrentText(value(kScanner, kResolutionKey, QStringLiteral("300")));
    // One timeout serves both connection fields; zero, negative or non-numeric text (toInt gives
    // 0) falls back to 5 seconds, e.g. "abc" gives 5.
    const int seconds = value(kRecords, kConnectTimeoutKey, QStringLiteral("5")).toInt();
    records_->setConnectSeconds(seconds > 0 ? seconds : 5);
    frontOffice_->setConnectSeconds(seconds > 0 ? seconds : 5);
    records_->setConnectionString(value(kRecords, kConnectionKey, DefaultConnectionString()));
    loadTransfer();
    // A non-numeric day count reads as 0, the off value.
    imageDays_->setValue(value(kPrivacySection, kImageRetentionKey, QStringLiteral("0")).toInt());
    personalDays_->setValue(value(kPrivacySection, kPersonalRetentionKey, QStringLiteral("0")).toInt());
    // Any value but exactly "0" counts as on, so an absent key checks the box.
    keepUntransferred_->setChecked(value(kPrivacySection, kKeepUntransferredKey, QStringLiteral("1")) !=
                                   u'0');
    loading_ = false;
}

// targetForms_ is rebuilt in kTargetFormKeys order, so indexes 0 and 2 hold the two form names and
// 1 and 3 their classes.
void BasicSettingsPage::loadTransfer() {
    targetForms_.clear();
    for (const QString& key : kTargetFormKeys) {
        targetForms_ << value(kTransfer, key, QString());
    }
    // Kept in a local because the mode test below also needs it.
    const QString frontOffice = value(kFrontOfficeSection, kFrontOfficeKey, QString());
    frontOffice_->setConnectionString(frontOffice);
    devTools_->setText(value(kTransfer, kDevToolsKey, QString()));
    webForm_->setText(value(kTransfer, kWebFormKey, QString()));
    // The same order the transfer follows: web mode first, then a target window, then the front office.
    Transfer mode = None;
    // Only a web flag of exactly "1" selects web. Otherwise a first or second form name selects
    // Window, e.g. flag "0", first name empty, second set; class keys alone do not. The front
    // office comes last.
    if (value(kTransfer, kWebKey, QStringLiteral("0")) == u'1') {
        mode = WebPage;
    } else if (!targetForms_.at(0).isEmpty() || !targetForms_.at(2).isEmpty()) {
        mode = Window;
    } else if (!frontOffice.isEmpty()) {
        mode = FrontOffice;
    }
    // Every enum value has a button, so button(mode) is found for each mode chosen above.
    transfer_->button(mode)->setChecked(true);
    showTransfer();
}

void BasicSettingsPage::showTransfer() {
    // Only the details of the chosen way show.
    const int mode = transfer_->checkedId();
    webFields_->setVisible(mode == WebPage);
    frontOffice_->setVisible(mode == FrontOffice);
    windowNote_->setVisible(mode == Window);
    // The form names are quoted and comma-joined, e.g. A and B give "A", "B"; with neither set the
    // note says where the target is defined.
    QStringList named;
    for (const QString& form : {targetForms_.at(0), targetForms_.at(2)}) {
        if (!form.isEmpty()) {
            named << u'"' + form + u'"';
        }
    }
    const QString forms = named.join(QStringLiteral(", "));
    windowNote_->setText(
        forms.isEmpty() ? QStringLiteral("Hedef pencere \"Tanımlamalar\" sekmesindeki \"Gönderilecek Form\" "
                                         "ile tanımlanır.")
                        : QStringLiteral("Hedef pencere: ") + forms);
}

// Each choice writes the keys that make the transfer take that way and no other.
void BasicSettingsPage::storeTransfer() {
    const int mode = transfer_->checkedId();
    // With web chosen only the flag changes; the window and front-office keys stay as they are,
    // since the flag takes precedence when loading.
    store(kTransfer, kWebKey, mode == WebPage ? QStringLiteral("1") : QStringLiteral("0"),
          QStringLiteral("0"));
    if (mode == WebPage) {
        return;
    }
    // Each form key gets its loaded value back under Window and is emptied otherwise; an absent
    // key with empty text is not added, because the default fallback is empty.
    for (int i = 0; i < kTargetFormKeys.size(); ++i) {
        store(kTransfer, kTargetFormKeys.at(i), mode == Window ? targetForms_.at(i) : QString());
    }
    // The front-office string is kept only in that mode, so a later load does not pick the front
    // office over the chosen way.
    store(kFrontOfficeSection, kFrontOfficeKey,
          mode == FrontOffice ? frontOffice_->connectionString() : QString());
}

// Reloading on each show picks up anything typed in the settings text since the page was last
// visible.
void BasicSettingsPage::showEvent(QShowEvent* event) {
    load();
    QScrollArea::showEvent(event);
}
