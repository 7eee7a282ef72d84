/*
 * Checks CompareWithPrintedName, which weighs a name read from the machine-readable zone against
 * words read elsewhere on the page. In these cases the printed word mends the zone's text only
 * when every differing letter is a look-alike (L for E or T, M for A) and a single printed word
 * fits; accents and case are folded first. Any other differing letter gives Different. When no
 * printed word is close, the look-alikes are too many for the length, or the only close line is
 * the zone's own, the result is Same and the zone text stays.
 */
#include "qstring_printer.h"
#include "reading/printed_names.h"

#include <gtest/gtest.h>

namespace {

// Builds a page from texts alone; the words are given no coordinates, so only their text matters
// to the comparison.
Words Page(std::initializer_list<const char*> texts) {
    Words words;
    for (const char* text : texts) {
        words.push_back({QString::fromUtf8(text)});
    }
    return words;
}

} // namespace

TEST(CompareWithPrintedName, ThePrintedNameSettlesTheZonesLookAlikes) {
    struct Case {
        const char* what;
        const char* zone;
        Words page;
        PrintedNameMatch match;
        const char* kept;
    } cases[] = {
        {"E read as L", "JANL", Page({"Given names / Prénoms", "JANE"}), PrintedNameMatch::Mended, "JANE"},
        {"two look-alikes in seven letters", "CILIZLN", Page({"Surname", "CITIZEN"}),
         PrintedNameMatch::Mended, "CITIZEN"},
        {"one word of two", "MLI HUA", Page({"MEI HUA"}), PrintedNameMatch::Mended, "MEI HUA"},
        {"accents and case folded", "MULLLR", Page({"Müller"}), PrintedNameMatch::Mended, "MULLER"},
        {"letters of their own spelt as in the zone", "AEVMRSDOTTIR", Page({"ÆVARSDÓTTIR"}),
         PrintedNameMatch::Mended, "AEVARSDOTTIR"},
        {"printed as the zone has it", "MULLER", Page({"MÜLLER", "MULLEN"}), PrintedNameMatch::Same,
         "MULLER"},
        {"nothing like it printed", "JANE", Page({"PASSPORT", "UTOPIA"}), PrintedNameMatch::Same, "JANE"},
        {"other letters differ", "SMITH", Page({"SMYTH"}), PrintedNameMatch::Different, "SMITH"},
        {"an accented letter the printed reading got wrong", "BASANAVICIENE", Page({"BASANAVIGIENE"}),
         PrintedNameMatch::Different, "BASANAVICIENE"},
        {"two printed words could mend it", "DLAN", Page({"DEAN", "DLMN"}), PrintedNameMatch::Different,
         "DLAN"},
        {"too many look-alikes for its length", "MLL", Page({"AEE"}), PrintedNameMatch::Same, "MLL"},
        {"the zone's own line is not the printed name", "JANL",
         Page({"P<UTOCITIZEN<<JANE<<<<<<<<<<<<<<<<<<<<<<<<<<<"}), PrintedNameMatch::Same, "JANL"},
    };
    for (const Case& c : cases) {
        const PrintedName result = CompareWithPrintedName(QString::fromUtf8(c.zone), c.page);
        EXPECT_EQ(result.match, c.match) << c.what;
        EXPECT_EQ(result.text, QString::fromUtf8(c.kept)) << c.what;
    }
}
