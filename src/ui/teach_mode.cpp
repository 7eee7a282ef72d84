/*
 * Handles teach mode and area reading on the main window's side views. A selection on the front or
 * back view is cropped into the Work slot and its coordinates are kept. Picking it up starts a
 * drag that frames the widget or foreign window under the pointer. Dropping it runs recognition on
 * the saved crop and writes the text into the edit found there. In teach mode, a drop onto one of
 * the main window's named edits also stores the kept coordinates under the current document name.
 * The calls must come in the order MouseDown, MouseMove, MouseUp; each drop ends the drag.
 */
#include "ui/teach_mode.h"

#include "capture/archive_files.h"
#include "config/app_settings.h"
#include "config/settings.h"
#include "core/date_rules.h"
#include "core/edit_names.h"
#include "core/eexception.h"
#include "core/prompter.h"
#include "core/reading_form.h"
#include "reading/card_cleaning.h"
#include "session/reading_pipeline.h"
#include "ui/edit_area.h"
#include "ui/image_view.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRubberBand>
#include <QTextEdit>

namespace {
// Used both to show this field only while teaching and to spot a drop that defines the reference
// text.
const QString kReferenceEdit = edits::kReference;

// Any slot other than Front maps to Front, so Work gives Front as well.
ImageSlot otherSide(ImageSlot side) {
    return side == ImageSlot::Front ? ImageSlot::Back : ImageSlot::Front;
}
} // namespace

TeachMode::TeachMode(Parts parts, QObject* parent) : QObject(parent), parts_(std::move(parts)) {}

TeachMode::~TeachMode() = default;

// Errors from these handlers go through RunShowingErrors, so a raised EException reaches the
// prompter instead of escaping into Qt's event loop.
void TeachMode::bindTo(QAction* teachToggle) {
    // Signal handlers have no command around them to show what went wrong.
    auto guarded = [this](const std::function<void()>& step) { RunShowingErrors(parts_.prompter, step); };
    for (ImageSlot side : {ImageSlot::Front, ImageSlot::Back}) {
        // The views are looked up by the object name that ImageSlots gives each side.
        auto* view = parts_.editArea.findChild<ImageView*>(ImageSlots::objectNameOf(side));
        attachSideView(view);
        connect(view, &ImageView::selectionDropped, this,
                [this, guarded](const QPoint& where) { guarded([this, where] { MouseUp(where); }); });
    }
    connect(teachToggle, &QAction::toggled, this,
            [this, guarded](bool down) { guarded([this, down] { setTeaching(down); }); });
}

void TeachMode::attachSideView(ImageView* view) {
    view->setSelectionCarrying(true);
    const ImageSlot side = view->slot();
    // The slots object signals changes for every slot, so each view's handler keeps only its own
    // side.
    connect(&parts_.slots, &ImageSlots::selectionChanged, this, [this, side](ImageSlot changed) {
        if (changed != side) {
            return;
        }
        // A signal handler has no command around it to show what went wrong.
        try {
            followSelection(side);
        } catch (const EException& error) {
            parts_.prompter.ShowError(error.text());
        }
    });
    connect(view, &ImageView::selectionPickedUp, this, [this, view] { MouseDown(view); });
    connect(view, &ImageView::selectionCarried, this, &TeachMode::MouseMove);
}

// Switching off clears the document name, so a later drop cannot store into the previous
// definition. A cancelled or blank answer when switching on leaves the name as it was.
void TeachMode::setTeaching(bool down) {
    teaching_ = down;
    parts_.editArea.setFieldVisible(kReferenceEdit, down);
    if (!down) {
        parts_.reading.setDocumentName(QString());
        return;
    }
    const std::optional<QString> chosen = parts_.askDocumentName(parts_.reading.kinds().documentTypeNames());
    if (chosen && !chosen->trimmed().isEmpty()) {
        // The chosen name is joined with the caption of the side now active in the form, so each
        // side's rectangles are stored in their own section.
        parts_.reading.setDocumentName(
            DocumentNameWithSide(chosen->trimmed(), SidePageCaption(parts_.form.activeSide())));
    }
}

// An emptied selection keeps the earlier coordinates and crop. Otherwise the other side's
// selection is cleared, so only one rectangle is live at a time.
void TeachMode::followSelection(ImageSlot side) {
    const QRect selection = parts_.slots.selection(side);
    if (selection.isEmpty()) {
        return;
    }
    selectionCoordinates_ = CoordinatesOfArea(selection);
    parts_.slots.setSelection(otherSide(side), QRect());
    // The crop is written to the selection-image file. That file is what recognizeArea later reads
    // on a drop.
    parts_.slots.setImage(ImageSlot::Work, SaveSelectionImage(parts_.slots.image(side), selection,
                                                              parts_.values.selectionImage));
}

// dragSource_ is a QPointer, so a view deleted mid-drag makes later moves and the drop act as if
// no drag began.
void TeachMode::MouseDown(ImageView* view) {
    dragSource_ = view;
}

void TeachMode::MouseMove(const QPoint& globalPosition) {
    if (!dragSource_) {
        return;
    }
    // widgetAt finds only this program's widgets. A null result means the pointer is over another
    // program or the desktop.
    QWidget* under = QApplication::widgetAt(globalPosition);
    if (under != highlighted_) {
        highlighted_ = under;
        HighlightWindow(under);
    }
    // The foreign outline is cleared whenever the pointer is back over one of this program's
    // widgets.
    highlightOther(under ? kNoWindow : parts_.windows.WindowAt({globalPosition.x(), globalPosition.y()}));
}

void TeachMode::highlightOther(WindowHandle window) {
    if (window == highlightedOther_) {
        return;
    }
    // The window system is called for the old window first and then the new one, and only then is
    // the new one remembered.
    parts_.windows.HighlightWindow(highlightedOther_);
    parts_.windows.HighlightWindow(window);
    highlightedOther_ = window;
}

void TeachMode::HighlightWindow(QWidget* window) {
    if (!window) {
        if (frame_) {
            frame_->hide();
        }
        return;
    }
    // The frame lives in the target's own window and lets the mouse through, so it is never the window
    // found under the pointer.
    if (!frame_ || frame_->parentWidget() != window->window()) {
        delete frame_;
        frame_ = new QRubberBand(QRubberBand::Rectangle, window->window());
        frame_->setObjectName(QStringLiteral("DropFrame"));
        frame_->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    const QPoint topLeft = window->mapTo(window->window(), QPoint(0, 0));
    // The frame is grown by 2 px on each side. For example, a widget at (10,20) of 100×30 gives a
    // frame at (8,18) of 104×34.
    frame_->setGeometry(QRect(topLeft, window->size()).adjusted(-2, -2, 2, 2));
    frame_->show();
    frame_->raise();
}

// A release with no drag is a plain click, and only the front selection is cleared. Drag state and
// both highlights are removed before anything can raise, so a failed drop leaves no frame behind.
void TeachMode::MouseUp(const QPoint& globalPosition) {
    if (!dragSource_) {
        parts_.slots.setSelection(ImageSlot::Front, QRect());
        return;
    }
    dragSource_.clear();
    parts_.slots.setSelection(ImageSlot::Front, QRect());
    highlighted_.clear();
    HighlightWindow(nullptr);
    highlightOther(kNoWindow);
    QWidget* target = QApplication::widgetAt(globalPosition);
    if (!target) {
        dropOnOtherProgram(globalPosition);
        return;
    }
    // The Qt edit classes handled by setTargetText all contain "Edit" in their class names. A drop
    // on any other widget does nothing.
    if (!QString::fromLatin1(target->metaObject()->className()).contains(QLatin1String("Edit"))) {
        return;
    }
    parts_.slots.setSelection(ImageSlot::Back, QRect());
    const QString text = parts_.recognizeArea(parts_.values.selectionImage);
    if (text.isEmpty()) {
        // Raising here leaves the edit unchanged and stores no rectangle.
        RaiseError(QStringLiteral("Kelime Algılanamadı"));
    }
    setTargetText(target, text);
    const QString birthDate = edits::kBirthDate;
    // The birth-date field is reformatted after every drop, whichever field received the text.
    parts_.form.setText(birthDate, FormatCardDate(parts_.form.text(birthDate), parts_.values.dateSeparator));
    if (teaching_ && !selectionCoordinates_.isEmpty()) {
        storeRectangle(target);
    }
}

void TeachMode::dropOnOtherProgram(const QPoint& globalPosition) {
    const WindowHandle target = parts_.windows.WindowAt({globalPosition.x(), globalPosition.y()});
    // Only the first 255 characters of the foreign class name are tested for "Edit".
    if (!QString::fromStdU16String(parts_.windows.ClassName(target))
             .left(255)
             .contains(QLatin1String("Edit"))) {
        return;
    }
    parts_.slots.setSelection(ImageSlot::Back, QRect());
    const QString text = parts_.recognizeArea(parts_.values.selectionImage);
    if (text.isEmpty()) {
        RaiseError(QStringLiteral("Kelime Algılanamadı"));
    }
    parts_.windows.SetText(target, text.toStdU16String());
    const QString birthDate = edits::kBirthDate;
    parts_.form.setText(birthDate, FormatCardDate(parts_.form.text(birthDate), parts_.values.dateSeparator));
    // Not an edit of the main window: nothing is stored, even in teach mode.
}

// A widget whose class name contains "Edit" but which is none of these three gets no text.
void TeachMode::setTargetText(QWidget* target, const QString& text) {
    if (auto* line = qobject_cast<QLineEdit*>(target)) {
        line->setText(text);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(target)) {
        plain->setPlainText(text);
    } else if (auto* rich = qobject_cast<QTextEdit*>(target)) {
        rich->setPlainText(text);
    }
}

void TeachMode::storeRectangle(QWidget* target) {
    const QString name = FindEditNameByHandle(target);
    // A drop on an edit that is not one of the form's labelled fields stores nothing.
    if (name.isEmpty()) {
        return;
    }
    const QString& document = parts_.reading.documentName();
    if (document.isEmpty()) {
        // Without a name the rectangle would land in a nameless section no reading can find.
        RaiseError(QStringLiteral("Kimlik Adı Belirlenmemiş !"));
    }
    QString error;
    // The value is written to the definition file in the document's section, under the field's
    // name as the key.
    if (!parts_.settings.TryWriteSetting(parts_.values.kimlikTanimFile, document, name, selectionCoordinates_,
                                         &error)) {
        RaiseError(error);
    }
    parts_.prompter.ShowStatus(document + QStringLiteral(" formunda ") + name +
                               QStringLiteral(" alanı koordinatları ") + selectionCoordinates_ +
                               QStringLiteral(" olarak ayarlandı."));
    // The coordinates are cleared after storing, so each stored rectangle needs a fresh selection.
    selectionCoordinates_.clear();
    if (name == kReferenceEdit) {
        const QString reference = parts_.form.text(kReferenceEdit);
        if (parts_.prompter.Confirm(document + QStringLiteral(" Kimligi Ref Alani ") + reference +
                                    QStringLiteral(" Olarak Tanımlandı"))) {
            // The reference text is kept in the main settings under the document's name. It is
            // written only when the operator confirms.
            parts_.settings.WriteSetting(kMainSettings, kReferenceSection, document, reference);
        }
    }
}

QString TeachMode::FindEditNameByHandle(const QWidget* widget) const {
    QString found;
    // Every name is checked and the last match wins. A null widget always gives an empty name.
    for (const QString& name : parts_.form.names()) {
        if (widget && parts_.editArea.edit(name) == widget) {
            found = name;
        }
    }
    return found;
}
