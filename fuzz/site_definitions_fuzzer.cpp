// The site definitions "KimlikTanim.cfg" that teach mode writes, and the reference texts it keeps in
// "Vizor.Ini" (the input's part after a line "----"): a page no built-in reader knows is read; a
// reference found on it, or else the document-type dialog (which picks the last section offered),
// chooses a definition, whose rectangles are cut out of the page and read one by one.
#include "fuzz_support.h"
#include "reading_desk.h"

namespace {

fuzz::ReadingDesk& desk() {
    static fuzz::ReadingDesk d(Words{{QStringLiteral("SÜRÜCÜ"), 20, 10, 80, 20},
                                     {QStringLiteral("BELGESİ"), 90, 10, 160, 20},
                                     {QStringLiteral("KOÇ"), 97, 50, 120, 61}},
                               QStringLiteral("SÜRÜCÜ BELGESİ\nKOÇ\n"));
    return d;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::EnsureApplication();
    desk();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto [definitions, settings] = fuzz::SplitInput(fuzz::Bytes(data, size));
    fuzz::WriteFile(QStringLiteral("Config/KimlikTanim.cfg"), definitions);
    fuzz::WriteFile(QStringLiteral("Vizor.Ini"), settings);
    desk().ReadPage();
    return 0;
}
