#pragma once

#include "config/app_settings.h"
#include "config/settings.h"
#include "core/image_slots.h"
#include "core/prompter.h"
#include "core/reading_form.h"
#include "reading/card_reader.h"
#include "reading/card_templates.h"
#include "reading/mrz_reader.h"
#include "reading/reading_driver.h"

#include <memory>

namespace fuzz {

// The readers and the reading driver wired as the program wires them, on the run's program folder,
// with a recognition that always gives the same page: the definition files decide the rest.
// A document-type dialog, when asked, picks the last name it is offered (a site definition, when the
// file has one).
class ReadingDesk : public ReadingHost {
public:
    ReadingDesk(Words page, QString pageText);

    // One reading of the page: ReadDocument, as a scan does, with its archived image removed after.
    void ReadPage();

    AppSettings values;

    PagePose RecognizePage(const QString& imageFile, Words& words, QString& pageText) override;
    std::optional<QString> AskDocumentType(const QStringList& names) override;
    QString RecognizeAreaText(const QString& imageFile) override;
    void ClearReadingForm() override { form_.clear(); }
    void SaveRecord() override {}
    void FitSideViews() override {}

private:
    Words page_;
    QString pageText_;
    Settings settings_;
    ReadingForm form_;
    ImageSlots slots_;
    SilentPrompter prompter_;
    CardTemplates templates_;
    std::unique_ptr<CardReader> cards_;
    std::unique_ptr<MrzReader> zones_;
    std::unique_ptr<ReadingDriver> driver_;
};

} // namespace fuzz
