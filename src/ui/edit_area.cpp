/*
 * Builds the main window's tabbed area: front and back pages, each a grid of labelled edits beside
 * an image view, plus a debug page and an original-image page that start hidden. Each edit is
 * bound both ways to the ReadingForm by field name, and edits_ maps names to edits for edit(). The
 * page in view and the form's active side follow each other. bindFieldChecks looks edits up by
 * name, so it only works once construction has built them.
 */
#include "ui/edit_area.h"

#include "core/edit_names.h"
#include "core/field_table.h"
#include "reading/field_checks.h"
#include "ui/field_check_colours.h"
#include "ui/image_view.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {
// Edits that share the row of the edit before them.
bool sharesRowWithPrevious(const QString& name) {
    // These two go in columns 2–3 of the row already used by the edit before them, instead of
    // starting a row of their own.
    return name == edits::kExpiryDate || name == edits::kDepartureDate;
}
} // namespace

EditArea::EditArea(ReadingForm& form, ImageSlots& slots, QWidget* parent)
    : QWidget(parent), form_(form), slots_(slots), pages_(new QTabWidget(this)) {
    setObjectName(QStringLiteral("PAna"));
    pages_->setObjectName(QStringLiteral("PC_Tarananlar"));
    pages_->setTabPosition(QTabWidget::East);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pages_);

    // The order of these addTab calls fixes the indices kFrontPage, kBackPage, kDebugPage and
    // kOriginalPage that the rest of the class uses, so a page inserted anywhere but the end would
    // shift them.
    pages_->addTab(buildSidePage(FieldPage::Front, QStringLiteral("Kimlik Belgesinin "), ImageSlot::Front,
                                 edits::kFrontImage),
                   QStringLiteral("Ön Yüz"));
    pages_->widget(kFrontPage)->setObjectName(QStringLiteral("TAB_ONYUZ"));
    pages_->addTab(buildSidePage(FieldPage::Back, QStringLiteral("Nüfusa Kayıtlı Olduğu"), ImageSlot::Back,
                                 edits::kBackImage),
                   QStringLiteral("Arka Yüz"));
    pages_->widget(kBackPage)->setObjectName(QStringLiteral("TAB_ARKAYUZ"));
    pages_->addTab(buildDebugPage(), QStringLiteral("Debug"));
    pages_->addTab(buildOriginalPage(), QStringLiteral("TabOrj"));
    setDebugPageVisible(false);
    setOriginalPageVisible(false);

    // Whatever page is up other than the front (the back, "Debug", "TabOrj") counts as the back, so
    // rotating, cropping, storing only and the document-type question never reach a side not in view.
    connect(pages_, &QTabWidget::currentChanged, this, [this](int index) {
        form_.setActiveSide(index == kFrontPage ? FormSide::Front : FormSide::Back);
    });
    // The form can change side by itself. The tabs move only when the page in view disagrees with
    // the new side, so a back-side change while "Debug" is up leaves "Debug" in view. The
    // currentChanged hook then asks the form for the side it already has.
    connect(&form_, &ReadingForm::activeSideChanged, this, [this](FormSide side) {
        const bool frontUp = pages_->currentIndex() == kFrontPage;
        if (side == FormSide::Front && !frontUp) {
            pages_->setCurrentIndex(kFrontPage);
        } else if (side == FormSide::Back && frontUp) {
            pages_->setCurrentIndex(kBackPage);
        }
    });
}

void EditArea::setFieldVisible(const QString& name, bool visible) {
    if (QLineEdit* field = edit(name)) {
        field->setVisible(visible);
    }
    // Captions are found by the "LBL_" name that addEditRow gives them. Edits made without a
    // caption (the image paths, the discarded edit) only change their own visibility.
    if (auto* caption = findChild<QLabel*>(QStringLiteral("LBL_") + name)) {
        caption->setVisible(visible);
    }
}

void EditArea::setDebugPageVisible(bool visible) {
    pages_->setTabVisible(kDebugPage, visible);
}

void EditArea::setOriginalPageVisible(bool visible) {
    pages_->setTabVisible(kOriginalPage, visible);
}

// Seeds the edit from the form, then binds it both ways. The equality check skips setText when the
// edit already holds the text, so a change that began in this edit is not written back into it.
QLineEdit* EditArea::createEdit(const FieldInfo& info, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(info.name);
    edit->setReadOnly(info.readOnly);
    edit->setText(form_.text(info.name));
    if (info.name == edits::kDocumentType) {
        edit->setAlignment(Qt::AlignCenter);
    }
    if (info.name == edits::kRecordId) {
        QPalette palette = edit->palette();
        palette.setColor(QPalette::Text, Qt::gray);
        edit->setPalette(palette);
    }
    const QString name = info.name;
    connect(edit, &QLineEdit::textChanged, &form_,
            [this, name](const QString& text) { form_.setText(name, text); });
    connect(&form_, &ReadingForm::textChanged, edit,
            [edit, name](const QString& changed, const QString& text) {
                if (changed == name && edit->text() != text) {
                    edit->setText(text);
                }
            });
    // QHash::insert replaces an existing key, so if a name were created twice, edit() would return
    // the later edit.
    edits_.insert(name, edit);
    return edit;
}

void EditArea::addEditRow(QGridLayout* grid, int row, const FieldInfo& info, QWidget* parent) {
    QLineEdit* edit = createEdit(info, parent);
    auto* caption = new QLabel(info.caption, parent);
    caption->setObjectName(QStringLiteral("LBL_") + info.name);
    caption->setBuddy(edit);
    caption->setAttribute(Qt::WA_TranslucentBackground);
    // Shared-row edits take columns 2–3 and the others take 0–1. With column stretches of 3 and 2,
    // the first edit of a row gets the wider share.
    const int column = sharesRowWithPrevious(info.name) ? 2 : 0;
    grid->addWidget(caption, row, column, Qt::AlignRight);
    grid->addWidget(edit, row, column + 1, 1, column == 0 ? 1 : 1);
    // The field table's visibility applies to the edit and its caption alike; setFieldVisible can
    // change it later.
    edit->setVisible(info.visible);
    caption->setVisible(info.visible);
}

QWidget* EditArea::buildSidePage(FieldPage page, const QString& groupCaption, ImageSlot slot,
                                 const QString& pathEdit) {
    auto* widget = new QWidget;
    auto* splitter = new QSplitter(Qt::Horizontal, widget);
    auto* outer = new QHBoxLayout(widget);
    outer->setContentsMargins(2, 2, 2, 2);
    outer->addWidget(splitter);

    auto* group = new QGroupBox(groupCaption, splitter);
    auto* grid = new QGridLayout(group);
    grid->setVerticalSpacing(3);
    grid->setColumnStretch(1, 3);
    grid->setColumnStretch(3, 2);
    int row = 0;
    // Row starts at 0 and is raised before each row-starting edit, so row 0 stays empty. For
    // example, visible A, hidden B, visible C puts A and B at row 1 and C at row 2.
    for (const FieldInfo& info : LabelledEdits()) {
        if (info.page != page || info.name == pathEdit) {
            continue;
        }
        // Hidden edits sit on the row above; the reference edit shows in teach mode and needs its own.
        if (!sharesRowWithPrevious(info.name) && (info.visible || info.name == edits::kReference)) {
            ++row;
        }
        addEditRow(grid, row, info, group);
    }
    // The stretch on the row after the last one keeps the edits packed at the top of the group
    // box.
    grid->setRowStretch(row + 1, 1);

    auto* imageSide = new QWidget(splitter);
    auto* imageColumn = new QVBoxLayout(imageSide);
    imageColumn->setContentsMargins(0, 0, 0, 0);
    imageColumn->addWidget(new ImageView(slots_, slot, imageSide), 1);
    auto* pathPanel = new QWidget(imageSide);
    auto* pathRow = new QHBoxLayout(pathPanel);
    pathRow->setContentsMargins(0, 0, 0, 0);
    // The side's path edit is skipped in the grid loop and placed under its image instead.
    // FindLabelledEdit is dereferenced unchecked, so pathEdit must name an entry in the field
    // table.
    pathRow->addWidget(createEdit(*FindLabelledEdit(pathEdit), pathPanel));
    imageColumn->addWidget(pathPanel);
    // The back image's path sits on a hidden panel; the front one is shown under its image.
    pathPanel->setVisible(FindLabelledEdit(pathEdit)->visible);
    // A 2:3 split gives the image side more room than the edits.
    splitter->setStretchFactor(0, 2);
    splitter->setStretchFactor(1, 3);
    return widget;
}

QWidget* EditArea::buildDebugPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabKontrol"));
    auto* layout = new QVBoxLayout(page);
    auto* inner = new QTabWidget(page);
    layout->addWidget(inner);

    auto* words = new QWidget;
    auto* wordsLayout = new QHBoxLayout(words);
    memo1_ = new QPlainTextEdit(words);
    memo1_->setObjectName(QStringLiteral("Memo1"));
    memo1_->setLineWrapMode(QPlainTextEdit::NoWrap);
    wordsLayout->addWidget(memo1_, 1);
    // The discarded edit is hidden whatever the field table says, but createEdit still binds it,
    // so its text follows the form.
    wordsLayout->addWidget(createEdit(*FindLabelledEdit(edits::kDiscarded), words));
    edit(edits::kDiscarded)->setVisible(false);
    wordsLayout->addWidget(new ImageView(slots_, ImageSlot::Work, words), 1);
    inner->addTab(words, QStringLiteral("Kelimeler"));

    // This edit has no parent until addTab reparents it into the inner tab widget.
    plainText_ = new QTextEdit;
    plainText_->setObjectName(QStringLiteral("MPtext"));
    plainText_->setAcceptRichText(false);
    inner->addTab(plainText_, QStringLiteral("Plain Text"));
    return page;
}

QWidget* EditArea::buildOriginalPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabOrj"));
    auto* layout = new QHBoxLayout(page);
    layout->addWidget(new ImageView(slots_, ImageSlot::Original, page), 1);
    // The table starts with no rows; it is filled from outside through fieldMapList().
    fieldMap_ = new QTableWidget(0, 2, page);
    fieldMap_->setObjectName(QStringLiteral("VLE"));
    fieldMap_->setHorizontalHeaderLabels(
        {QStringLiteral("Aktarılacak  Bilgi"), QStringLiteral("Aktarılacak  Yer")});
    fieldMap_->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(fieldMap_, 1);
    return page;
}

// The loop runs over form_.names(), so an edit is coloured only if its field is a form name and is
// checked by FieldChecks or is one of the three fields the zone reader checks.
void EditArea::bindFieldChecks(FieldChecks& checks, const MrzCheckMarks& zoneMarks) {
    static const QStringList kZoneChecked = {edits::kDocumentNumber, edits::kBirthDate, edits::kExpiryDate};
    for (const QString& field : form_.names()) {
        if (FieldChecks::hasCheck(field) || kZoneChecked.contains(field)) {
            BindFieldCheckColour(checks, field, edit(field), &zoneMarks);
        }
    }
}
