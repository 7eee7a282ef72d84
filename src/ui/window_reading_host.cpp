/*
 * Implements the reading host for the main window, mostly by handing work to the startup
 * sequence's OCR engine, desk state, settings and record commands. Page recognition reports
 * through a local sink: the plain text and word listing go to the edit area's debug views, and
 * progress goes to the status bar. The document-type dialog is shown modally over the window, with
 * the Work image or without a picture. Saving asks the optional reading-under-way callback to pick
 * the audit action.
 */
#include "ui/window_reading_host.h"

#include "core/image_slots.h"
#include "core/prompter.h"
#include "ocr/recognize_in_background.h"
#include "ocr/recognize_page.h"
#include "records/record_commands.h"
#include "session/startup_sequence.h"
#include "ui/document_type_dialog.h"
#include "ui/edit_area.h"
#include "ui/image_view.h"

#include <QPlainTextEdit>
#include <QTextEdit>

WindowReadingHost::WindowReadingHost(StartupSequence& startup, EditArea& editArea, ImageSlots& slots,
                                     Prompter& prompter, QWidget* window, std::function<bool()> fastMode)
    : startup_(startup), editArea_(editArea), slots_(slots), prompter_(prompter), window_(window),
      fastMode_(std::move(fastMode)) {}

PagePose WindowReadingHost::RecognizePage(const QString& imageFile, Words& words, QString& pageText) {
    // The debug views and the status bar take the recognition's texts and progress.
    class WindowSink : public RecognitionSink {
    public:
        WindowSink(EditArea& editArea, Prompter& prompter) : editArea_(editArea), prompter_(prompter) {}
        // A copy is kept so that RecognizePage can return it as the page text once recognition
        // ends.
        void SetPlainText(const QString& text) override {
            plainText = text;
            editArea_.plainTextView()->setPlainText(text);
        }
        void SetWordListing(const QString& listing) override {
            editArea_.wordListMemo()->setPlainText(listing);
        }
        void Progress(int percent) override {
            // The leading "%" survives arg. For example, a percent of 45 shows as "... %45".
            prompter_.ShowStatus(QStringLiteral("Karekterler Okunuyor (OCR) ... %%1").arg(percent));
        }
        QString plainText;

    private:
        EditArea& editArea_;
        Prompter& prompter_;
    } sink(editArea_, prompter_);

    // The working resolution goes in as a local int and is written back into the desk state after
    // the call, along with the value the call leaves in it.
    int resolution = static_cast<int>(startup_.deskState().workingResolution);
    PagePose pose;
    // The orientation comes back as the result and the slant through the pointer. The whole run is
    // bounded by the configured limit in seconds.
    pose.orientation = RecognizePageInBackground(
        startup_.ocr(), imageFile, words, resolution, fastMode_(), sink, &pose.slant,
        std::chrono::seconds(startup_.values().recognitionTimeLimitSeconds));
    startup_.deskState().workingResolution = resolution;
    pageText = sink.plainText;
    return pose;
}

std::optional<QString> WindowReadingHost::AskDocumentType(const QStringList& names) {
    DocumentTypeDialog dialog(names, slots_.image(ImageSlot::Work), window_);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.chosenText();
}

std::optional<QString> WindowReadingHost::AskNameToTeach(const QStringList& names) {
    // The teaching form is shown with an empty image. Cancelling gives nullopt, just as for the
    // document-type question.
    DocumentTypeDialog dialog(names, QImage(), window_, DocumentTypeDialog::Use::Teaching);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.chosenText();
}

QString WindowReadingHost::RecognizeAreaText(const QString& imageFile) {
    return RecognizeAreaInBackground(startup_.ocr(), imageFile,
                                     static_cast<int>(startup_.deskState().workingResolution),
                                     std::chrono::seconds(startup_.values().recognitionTimeLimitSeconds));
}

void WindowReadingHost::ClearReadingForm() {
    startup_.records().ClearReadingForm();
}

void WindowReadingHost::SaveRecord() {
    // With no callback set, or one that returns false, the save is audited as the operator's own
    // save.
    startup_.records().Kaydet(readingUnderWay_ && readingUnderWay_() ? AuditAction::Read : AuditAction::Save);
}

void WindowReadingHost::FitSideViews() {
    for (ImageView* view : editArea_.findChildren<ImageView*>()) {
        // Only the front and back views are fitted. The Work view and any other views keep their
        // zoom.
        if (view->slot() == ImageSlot::Front || view->slot() == ImageSlot::Back) {
            view->fitToWindow();
        }
    }
}
