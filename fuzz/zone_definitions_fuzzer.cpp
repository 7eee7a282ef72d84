// The zone definitions "BarkodluKimlikTanim.cfg" as a reading uses them: completed with the defaults at
// start-up, then a page with a three-line zone is read, so each reference text, field range and default
// value of the file is matched, cut and checked the way a scan does.
#include "fuzz_support.h"
#include "reading/mrz_definitions.h"
#include "reading_desk.h"

namespace {

fuzz::ReadingDesk& desk() {
    static fuzz::ReadingDesk d(
        Words{{QStringLiteral("KIMLIK"), 20, 10, 80, 20},
              {QStringLiteral("I<TURA12B345679<10000000146<<<"), 10, 150, 390, 160},
              {QStringLiteral("7408122F3004159TUR<<<<<<<<<<<6"), 10, 165, 390, 175},
              {QStringLiteral("YILMAZ<<AYSE<NUR<<<<<<<<<<<<<<"), 10, 180, 390, 190}},
        QStringLiteral("KIMLIK\nI<TURA12B345679<10000000146<<<\n7408122F3004159TUR<<<<<<<<<<<6\n"
                       "YILMAZ<<AYSE<NUR<<<<<<<<<<<<<<\n"));
    return d;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::EnsureApplication();
    desk();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::ReadingDesk& d = desk();
    fuzz::WriteFile(QStringLiteral("Config/BarkodluKimlikTanim.cfg"), fuzz::Bytes(data, size));
    CompleteMrzDefinitions(Settings(fuzz::ProgramFolder()), d.values.barkodluKimlikTanimFile);
    d.ReadPage();
    return 0;
}
