/*
 * Builds a ReadingDesk in dependency order: both readers first, then the driver that holds them by
 * reference, then the session that holds the driver.
 */
#include "session/reading_desk.h"

#include "config/app_settings.h"
#include "reading/card_reader.h"
#include "reading/mrz_reader.h"
#include "reading/reading_driver.h"
#include "session/scan_session.h"

ReadingDesk::ReadingDesk() = default;
ReadingDesk::~ReadingDesk() = default;

std::unique_ptr<ReadingDesk> BuildReadingDesk(const ReadingDeskParts& p) {
    auto desk = std::make_unique<ReadingDesk>();
    ReadingDesk* built = desk.get();
    // Captures the desk's pointer rather than the driver, which is made only later, so the
    // callback must not run before driver is set.
    auto place = [built] { built->driver->PlaceImageForSide(); };
    desk->cards = std::make_unique<CardReader>(p.form, p.templates, place, p.values.dateSeparator);
    desk->zones =
        std::make_unique<MrzReader>(p.form, p.settings, p.values.barkodluKimlikTanimFile, place, p.prompter);
    desk->zones->setDateSeparator(p.values.dateSeparator);
    desk->zones->setNationalityIntoBirthplace(p.values.nationalityIntoBirthplace);
    desk->driver =
        std::make_unique<ReadingDriver>(p.form, p.slots, p.settings, p.values, p.state, p.templates,
                                        *desk->cards, *desk->zones, p.host, p.prompter);
    desk->session = std::make_unique<ScanSession>(ScanSession::Parts{
        p.form, p.slots, *desk->driver, p.host, p.prompter, p.screen, p.transfer, p.values, p.state});
    return desk;
}
