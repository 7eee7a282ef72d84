#include "session/reading_desk.h"

#include "config/app_settings.h"
#include "reading/card_reader.h"
#include "reading/mrz_reader.h"
#include "session/scan_session.h"

ReadingDesk::ReadingDesk() = default;
ReadingDesk::~ReadingDesk() = default;

std::unique_ptr<ReadingDesk> BuildReadingDesk(const ReadingDeskParts& p) {
    auto desk = std::make_unique<ReadingDesk>();
    desk->cards = std::make_unique<CardReader>(p.templates, p.values.dateSeparator);
    desk->zones =
        std::make_unique<MrzReader>(p.settings, p.values.barkodluKimlikTanimFile, p.prompts.progress);
    desk->zones->setDateSeparator(p.values.dateSeparator);
    desk->zones->setNationalityIntoBirthplace(p.values.nationalityIntoBirthplace);
    desk->reading = std::make_unique<ReadingPipeline>(
        ReadingPipeline::Parts{p.form, p.slots, p.settings, p.values, p.state, p.templates, *desk->cards,
                               *desk->zones, p.recognition, p.records, p.prompts, p.prompter});
    desk->session = std::make_unique<ScanSession>(ScanSession::Parts{
        p.form, p.slots, *desk->reading, p.prompter, p.screen, p.transfer, p.values, p.state});
    return desk;
}
