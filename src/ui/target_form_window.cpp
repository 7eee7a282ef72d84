/*
 * Lets the operator map each form field to a control in another program's window by dragging the
 * icon onto it, for one of two target forms. The radio buttons pick the form, which decides both
 * the definition file shown in the table and the [Aktarim] keys for the target window's caption
 * and class. Dragging runs through the icon's event filter: a press grabs the mouse, moves outline
 * the window under the cursor, and a release fills the current row and steps to the next. Kaydet
 * writes the keys and the file, while the web checkbox writes its own key as soon as it changes.
 */
#include "ui/target_form_window.h"

#include "config/app_settings.h"
#include "config/settings.h"
#include "core/eexception.h"
#include "core/prompter.h"
#include "transfer/window_delivery.h"
#include "ui/field_map_table.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {
const QString kAktarim = QStringLiteral("Aktarim");
const QString kWebKey = QStringLiteral("Web Sayfasina Aktarim Yapilacak");
// Captions and class names taken from other windows are cut to this many characters.
constexpr int kNameLimit = 255;

QString limited(const std::u16string& text) {
    return QString::fromStdU16String(text).left(kNameLimit);
}
} // namespace

TargetFormWindow::TargetFormWindow(Parts parts, QWidget* parent)
    : QDialog(parent), parts_(std::move(parts)), prompter_(&parts_.prompter) {
    setObjectName(QStringLiteral("TFFormAyar"));
    setWindowTitle(QStringLiteral("Form Ayarla"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    resize(426, 364);

    auto* column = new QVBoxLayout(this);
    column->addLayout(buildTargetRow());
    buildDefinitionList(*column);
    column->addLayout(buildButtons());

    showChosenFormDefinitions();
    // Ticking the box runs its handler, so opening in web mode writes the key again and shows the hint.
    webMode_->setChecked(parts_.settings.ReadSetting(kMainSettings, kAktarim, kWebKey, QStringLiteral("1")) ==
                         QLatin1String("1"));
}

QHBoxLayout* TargetFormWindow::buildTargetRow() {
    auto* top = new QHBoxLayout;
    auto* groupBox = new QGroupBox(QStringLiteral("Form No"), this);
    groupBox->setObjectName(QStringLiteral("RGFormNo"));
    auto* groupRow = new QHBoxLayout(groupBox);
    formNo_ = new QButtonGroup(this);
    // Ids 0 and 1 stand for forms 1 and 2; formOne reads them back.
    for (int i = 0; i < 2; ++i) {
        auto* item = new QRadioButton(QString::number(i + 1), groupBox);
        item->setObjectName(QStringLiteral("RGFormNo%1").arg(i + 1));
        formNo_->addButton(item, i);
        groupRow->addWidget(item);
    }
    top->addWidget(groupBox);
    auto* names = new QGridLayout;
    names->addWidget(new QLabel(QStringLiteral("Ana Pencere"), this), 0, 0);
    mainWindowCaption_ = new QLabel(this);
    mainWindowCaption_->setObjectName(QStringLiteral("AnaPencereAdi"));
    names->addWidget(mainWindowCaption_, 0, 1);
    names->addWidget(new QLabel(QStringLiteral("Class"), this), 1, 0);
    mainWindowClass_ = new QLabel(this);
    mainWindowClass_->setObjectName(QStringLiteral("AnaPencereTipi"));
    names->addWidget(mainWindowClass_, 1, 1);
    top->addLayout(names, 1);
    image1_ = new QLabel(this);
    image1_->setObjectName(QStringLiteral("Image1"));
    image1_->setPixmap(style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(32, 32));
    image1_->setToolTip(QStringLiteral("Hedefi sürükleyiniz"));
    image1_->setCursor(Qt::OpenHandCursor);
    // The filter turns presses, moves and releases on the icon into the drag.
    image1_->installEventFilter(this);
    top->addWidget(image1_);
    return top;
}

void TargetFormWindow::buildDefinitionList(QVBoxLayout& column) {
    webMode_ = new QCheckBox(QStringLiteral("Aktarılacak Form Web Sayfasıdır"), this);
    webMode_->setObjectName(QStringLiteral("cbWebeAktar"));
    column.addWidget(webMode_);

    // Cells cannot be edited; the target column is filled only by dropping the icon, and the key
    // column only by the loaded rows.
    vle_ = new QTableWidget(0, 2, this);
    vle_->setObjectName(QStringLiteral("VLE"));
    vle_->setHorizontalHeaderLabels(
        {QStringLiteral("Aktarılacak  Bilgi"), QStringLiteral("Aktarılacak  Yer")});
    vle_->setColumnWidth(0, 180);
    vle_->setColumnWidth(1, 240);
    vle_->verticalHeader()->hide();
    vle_->setSelectionBehavior(QAbstractItemView::SelectRows);
    vle_->setSelectionMode(QAbstractItemView::SingleSelection);
    vle_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    column.addWidget(vle_, 1);

    message_ = new QLabel(
        QStringLiteral("Listeden Alanı Seçip Eşleştirmek İstediğiniz Alana Hedefi Sürükleyiniz"), this);
    message_->setObjectName(QStringLiteral("LMesaj"));
    message_->setWordWrap(true);
    column.addWidget(message_);
    // The last computed path and control class, kept out of sight.
    pathLabel_ = new QLabel(this);
    pathLabel_->setObjectName(QStringLiteral("KoordinatLabel"));
    pathLabel_->hide();
    classLabel_ = new QLabel(this);
    classLabel_->setObjectName(QStringLiteral("ClassNameLabel"));
    classLabel_->hide();
    // A failure to write the key is shown by the prompter instead of escaping the signal handler.
    connect(webMode_, &QCheckBox::toggled, this,
            [this](bool on) { RunShowingErrors(*prompter_, [this, on] { setWebTransfer(on); }); });
    // Only the row is used; the message names the selected field, so the operator sees which one
    // the next drop fills.
    connect(vle_, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (row >= 0 && vle_->item(row, 0)) {
            message_->setText(vle_->item(row, 0)->text() +
                              QStringLiteral(" Eşleştirmek için hedefi sürükleyip bırakınız"));
        }
    });
}

QHBoxLayout* TargetFormWindow::buildButtons() {
    auto* buttons = new QHBoxLayout;
    auto* clear = new QPushButton(QStringLiteral("Temizle"), this);
    clear->setObjectName(QStringLiteral("Button1"));
    auto* close = new QPushButton(QStringLiteral("Vazgeç"), this);
    close->setObjectName(QStringLiteral("btnKapat"));
    auto* save = new QPushButton(QStringLiteral("Kaydet"), this);
    save->setObjectName(QStringLiteral("saveButton"));
    buttons->addWidget(clear);
    buttons->addStretch(1);
    buttons->addWidget(close);
    buttons->addWidget(save);
    // Wraps a step so that an exception it raises is shown by the prompter instead of escaping the
    // click handler.
    auto guarded = [this](const std::function<void()>& step) { RunShowingErrors(*prompter_, step); };
    connect(clear, &QPushButton::clicked, this,
            [this, guarded] { guarded([this] { clearFormDefinitions(); }); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(save, &QPushButton::clicked, this, [this, guarded] { guarded([this] { saveDefinitions(); }); });
    // Picking a form reloads the table from that form's file, so drops not yet saved are replaced.
    connect(formNo_, &QButtonGroup::idClicked, this, [this] { showChosenFormDefinitions(); });
    return buttons;
}

TargetFormWindow::~TargetFormWindow() {
    // Removes an outline that is still drawn, e.g. when the window closes during a drag.
    if (highlighted_ != kNoWindow) {
        parts_.windows.HighlightWindow(highlighted_);
    }
}

bool TargetFormWindow::formOne() const {
    // With no button checked, checkedId is -1, which counts as form 2.
    return formNo_->checkedId() == 0;
}

QString TargetFormWindow::settingKey(bool caption) const {
    if (formOne()) {
        // caption picks the key for the window caption; otherwise the key for its class is used.
        return caption ? QStringLiteral("Aktarilacak Form Adi") : QStringLiteral("Aktarilacak Form Class");
    }
    return caption ? QStringLiteral("Aktarilacak 2.Form Adi") : QStringLiteral("Aktarilacak 2.Form Class");
}

QList<FieldMapRow> TargetFormWindow::rows() const {
    return FieldMapRowsOf(vle_);
}

void TargetFormWindow::addMissingFields(QList<FieldMapRow>& rows) const {
    // Existing rows keep their order and targets; each field missing from them is appended with an
    // empty target. For rows A, B and edits mapping to B and C, the result is A, B, C. A key that
    // repeats is added once, since the next check already sees the appended row.
    for (const QString& edit : parts_.editNames) {
        const QString key = FieldNameOfEdit(edit);
        if (std::none_of(rows.begin(), rows.end(),
                         [&key](const FieldMapRow& row) { return row.key == key; })) {
            rows.append({key, QString()});
        }
    }
}

void TargetFormWindow::showRows(const QList<FieldMapRow>& rows) {
    ShowFieldMapRows(vle_, rows);
    // Selecting the first cell fires currentCellChanged, which puts that field's name in the
    // message.
    if (!rows.isEmpty()) {
        vle_->setCurrentCell(0, 0);
    }
}

void TargetFormWindow::showChosenFormDefinitions() {
    const QString file = formOne() ? parts_.values.postInfoFile : parts_.values.kimlikAktarFile;
    // A missing file gives an empty list, so the table then holds every field with no target.
    QList<FieldMapRow> rows = QFile::exists(file) ? ReadDefinitionFile(file) : QList<FieldMapRow>();
    addMissingFields(rows);
    showRows(rows);
    mainWindowCaption_->setText(
        parts_.settings.ReadSetting(kMainSettings, kAktarim, settingKey(true), QString()));
    mainWindowClass_->setText(
        parts_.settings.ReadSetting(kMainSettings, kAktarim, settingKey(false), QString()));
}

void TargetFormWindow::startTargetDrag() {
    dragging_ = true;
    // The grab keeps mouse moves and the release going to the icon while the cursor is over other
    // windows.
    image1_->grabMouse(Qt::ClosedHandCursor);
}

void TargetFormWindow::followTargetDrag(const QPoint& globalPosition) {
    if (!dragging_) {
        return;
    }
    // Over this program's own windows nothing is outlined.
    const WindowHandle under = QApplication::widgetAt(globalPosition)
                                   ? kNoWindow
                                   : parts_.windows.WindowAt({globalPosition.x(), globalPosition.y()});
    // Calling on the old window takes its outline away and calling on the new one draws it, so at
    // most one window is outlined.
    if (under != highlighted_) {
        parts_.windows.HighlightWindow(highlighted_);
        parts_.windows.HighlightWindow(under);
        highlighted_ = under;
    }
}

void TargetFormWindow::dropTarget(const QPoint& globalPosition) {
    if (!dragging_) {
        return;
    }
    // The drag ends before any check, so an early return or a raised error still leaves the mouse
    // released.
    dragging_ = false;
    image1_->releaseMouse();
    // The outline drawn during the drag goes, whichever window carries it.
    parts_.windows.HighlightWindow(highlighted_);
    highlighted_ = kNoWindow;
    if (QApplication::widgetAt(globalPosition)) {
        return; // dropped on this program's own window
    }
    const WindowHandle control = parts_.windows.WindowAt({globalPosition.x(), globalPosition.y()});
    if (control == kNoWindow) {
        return;
    }
    // Caption and class come from the control's top-level window, while the path and the class
    // label describe the control itself.
    const WindowHandle root = parts_.windows.TopLevelOf(control);
    const QString caption = limited(parts_.windows.Caption(root));
    const QString cls = limited(parts_.windows.RealClassName(root));
    // A drop on a top-level window whose class differs from the recorded one raises; eventFilter
    // passes that error to the prompter.
    if (!mainWindowClass_->text().isEmpty() && mainWindowClass_->text() != cls) {
        RaiseError(QStringLiteral("Farklı pencere seçtiniz."));
    }
    // Only the first drop while no class is stored, after loading or clearing, records the target
    // window.
    if (mainWindowClass_->text().isEmpty()) {
        mainWindowCaption_->setText(caption);
        mainWindowClass_->setText(cls);
    }
    pathLabel_->setText(QString::fromStdU16String(ComputeControlPath(parts_.windows, control)));
    classLabel_->setText(limited(parts_.windows.ClassName(control)));
    const int row = vle_->currentRow();
    // With no current row, the path is computed but no cell changes.
    if (row < 0) {
        return;
    }
    // The target cell becomes the control class, a space and its path.
    vle_->item(row, 1)->setText(classLabel_->text() + QLatin1Char(' ') + pathLabel_->text());
    // After the last row the selection stays where it is.
    if (row + 1 < vle_->rowCount()) {
        // Stepping down lets consecutive drops fill consecutive fields: with five rows, a drop on
        // row 2 moves the selection to row 3.
        vle_->setCurrentCell(row + 1, 0);
    }
}

bool TargetFormWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == image1_) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            startTargetDrag();
            return true;
        case QEvent::MouseMove:
            followTargetDrag(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
            return true;
        case QEvent::MouseButtonRelease: {
            const QPoint where = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
            // Errors from the drop, such as a different window, are shown by the prompter.
            RunShowingErrors(*prompter_, [this, where] { dropTarget(where); });
            return true;
        }
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TargetFormWindow::clearFormDefinitions() {
    // Clearing changes only the window; the file and the keys keep their contents until Kaydet.
    if (!prompter_->Confirm(QStringLiteral("Gönderilecek Form Tanımlarınız Silinecektir ; Emin misiniz ?"))) {
        return;
    }
    mainWindowCaption_->clear();
    mainWindowClass_->clear();
    // Starting from no rows, addMissingFields gives every field with an empty target.
    QList<FieldMapRow> rows;
    addMissingFields(rows);
    showRows(rows);
}

void TargetFormWindow::saveDefinitions() {
    if (!prompter_->Confirm(QStringLiteral("Ayarları Kaydetmek İstiyor musunuz ?"))) {
        return;
    }
    // Caption and class go to the keys of the chosen form and the table goes to that form's file;
    // a raise here is shown by the prompter and the window stays open.
    parts_.settings.WriteSetting(kMainSettings, kAktarim, settingKey(true), mainWindowCaption_->text());
    parts_.settings.WriteSetting(kMainSettings, kAktarim, settingKey(false), mainWindowClass_->text());
    WriteDefinitionFile(formOne() ? parts_.values.postInfoFile : parts_.values.kimlikAktarFile, rows());
    accept();
}

void TargetFormWindow::setWebTransfer(bool checked) {
    parts_.settings.WriteSetting(kMainSettings, kAktarim, kWebKey,
                                 checked ? QStringLiteral("1") : QStringLiteral("0"));
    // The key is read back after writing, so the callback and the hint follow what the settings
    // file holds, not only the checkbox.
    const bool on = parts_.settings.ReadSetting(kMainSettings, kAktarim, kWebKey, QStringLiteral("0")) ==
                    QLatin1String("1");
    // The callback is optional; without it only the settings file changes.
    if (parts_.webTransferStored) {
        parts_.webTransferStored(on);
    }
    if (on) {
        prompter_->ShowMessage(QStringLiteral(
            "Web Sayfasına Aktarım Yapmak İçin Sadece Adı Alanını Adres Bara Tanıtmanız Yeterlidir.\r"
            "Web formdaki alan adı eşlemelerini lütfen ayarlar kısmından ayrıca yapınız"));
    }
}
