#pragma once

#include "config/app_settings.h"
#include "config/settings.h"
#include "core/desk_state.h"
#include "core/image_slots.h"
#include "core/prompter.h"
#include "core/reading_form.h"
#include "reading/card_reader.h"
#include "reading/card_templates.h"
#include "reading/mrz_reader.h"
#include "records/record_store.h"
#include "session/reading_pipeline.h"

#include <memory>

namespace fuzz {

// The readers and the reading pipeline wired as the program wires them, on the run's program folder,
// with a recognition that always gives the same page: the definition files decide the rest.
// A document-type dialog, when asked, picks the last name it is offered (a site definition, when the
// file has one); the record is "saved" without a database.
class ReadingDesk {
public:
    ReadingDesk(Words page, QString pageText);

    // One reading of the page: readDocument, as a scan does, with its archived image removed after.
    void ReadPage();

    AppSettings values;
    DeskState state;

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
    std::unique_ptr<ReadingPipeline> reading_;
};

} // namespace fuzz
