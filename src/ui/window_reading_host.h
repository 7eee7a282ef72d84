#pragma once

#include "reading/reading_driver.h"

#include <functional>

class EditArea;
class ImageSlots;
class Prompter;
class QWidget;
class StartupSequence;

// The reading's part of the main window: recognition off the window's thread with its texts in the
// debug views and its progress in the status bar, the document-type dialog, the side views, and
// clearing and saving through the record commands.
class WindowReadingHost : public ReadingHost {
public:
    WindowReadingHost(StartupSequence& startup, EditArea& editArea, ImageSlots& slots, Prompter& prompter,
                      QWidget* window, std::function<bool()> fastMode);

    PagePose RecognizePage(const QString& imageFile, Words& words, QString& pageText) override;
    std::optional<QString> AskDocumentType(const QStringList& names) override;
    QString RecognizeAreaText(const QString& imageFile) override;
    void ClearReadingForm() override;
    void SaveRecord() override;
    void FitSideViews() override;
    // The dialog in its free-typing form, without the page, for naming a kind in teach mode.
    std::optional<QString> AskNameToTeach(const QStringList& names);
    // Tells a reading's own save (audited as a reading) from the operator's "Kaydet".
    void setReadingUnderWay(std::function<bool()> reading) { readingUnderWay_ = std::move(reading); }

private:
    StartupSequence& startup_;
    EditArea& editArea_;
    ImageSlots& slots_;
    Prompter& prompter_;
    QWidget* window_;
    std::function<bool()> fastMode_;
    std::function<bool()> readingUnderWay_;
};
