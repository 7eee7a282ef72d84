/*
 * Keeps the known three-letter zone codes in a set built once from a space-separated list. It
 * mends an unknown code by trying single-character substitutions from a look-alike table. Ranks
 * are tried before places, so the first known candidate uses the likeliest substitution available
 * anywhere in the code.
 */
#include "ocr/icao_countries.h"

#include <QSet>
#include <QStringList>

namespace {

const QSet<QString>& Codes() {
    // A function-local static, so the set is built once, on first use, even with concurrent
    // callers.
    static const QSet<QString> codes = [] {
        const char* const list =
            "AFG ALA ALB DZA ASM AND AGO AIA ATA ATG ARG ARM ABW AUS AUT AZE BHS BHR BGD BRB BLR BEL BLZ BEN "
            "BMU BTN BOL BES BIH BWA BVT BRA IOT BRN BGR BFA BDI CPV KHM CMR CAN CYM CAF TCD CHL CHN CXR CCK "
            "COL COM COG COD COK CRI CIV HRV CUB CUW CYP CZE DNK DJI DMA DOM ECU EGY SLV GNQ ERI EST SWZ ETH "
            "FLK FRO FJI FIN FRA GUF PYF ATF GAB GMB GEO DEU GHA GIB GRC GRL GRD GLP GUM GTM GGY GIN GNB GUY "
            "HTI HMD VAT HND HKG HUN ISL IND IDN IRN IRQ IRL IMN ISR ITA JAM JPN JEY JOR KAZ KEN KIR PRK KOR "
            "KWT KGZ LAO LVA LBN LSO LBR LBY LIE LTU LUX MAC MDG MWI MYS MDV MLI MLT MHL MTQ MRT MUS MYT MEX "
            "FSM MDA MCO MNG MNE MSR MAR MOZ MMR NAM NRU NPL NLD NCL NZL NIC NER NGA NIU NFK MKD MNP NOR OMN "
            "PAK PLW PSE PAN PNG PRY PER PHL PCN POL PRT PRI QAT REU ROU RUS RWA BLM SHN KNA LCA MAF SPM VCT "
            "WSM SMR STP SAU SEN SRB SYC SLE SGP SXM SVK SVN SLB SOM ZAF SGS SSD ESP LKA SDN SUR SJM SWE CHE "
            "SYR TWN TJK TZA THA TLS TGO TKL TON TTO TUN TUR TKM TCA TUV UGA UKR ARE GBR USA UMI URY UZB VUT "
            "VEN VNM VGB VIR WLF ESH YEM ZMB ZWE "
            // Codes of the travel-document standard beside the country list.
            "D<< GBD GBN GBO GBP GBS UNO UNA UNK XXA XXB XXC XXX EUE XBA XIM XCC XCE XCO XEC XES XMP XOM "
            "XPO XDC RKS XKX ANT NTZ UTO";
        QSet<QString> set;
        for (const QString& code : QString::fromLatin1(list).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            set.insert(code);
        return set;
    }();
    return codes;
}

struct LookAlike {
    char seen;
    const char* letters;
};

// Letters a zone reading gives for another letter or for a digit in a letter place, likeliest first.
constexpr LookAlike kLetterLookAlikes[] = {
    {'0', "OQD"}, {'1', "IL"}, {'2', "Z"},  {'4', "A"},  {'5', "S"}, {'6', "G"}, {'8', "B"},  {'O', "DQUC"},
    {'D', "OB"},  {'Q', "O"},  {'U', "OV"}, {'I', "LT"}, {'L', "I"}, {'T', "I"}, {'B', "DR"}, {'R', "BP"},
    {'P', "R"},   {'M', "NH"}, {'N', "MH"}, {'H', "NM"}, {'E', "F"}, {'F', "E"}, {'C', "GO"}, {'G', "C"},
    {'V', "YU"},  {'Y', "V"},  {'K', "X"},  {'X', "K"},  {'W', "V"},
};

// Linear search in which the first matching entry wins. A character absent from the table yields
// an empty string, which leaves nothing to try at that place.
QString LetterLookAlikes(QChar c) {
    for (const LookAlike& entry : kLetterLookAlikes)
        if (c == QLatin1Char(entry.seen))
            return QString::fromLatin1(entry.letters);
    return {};
}

} // namespace

bool IsIcaoCountryCode(const QString& code) {
    return Codes().contains(code);
}

QString MendIcaoCountryCode(const QString& code) {
    // A code of any other length comes back as it was given.
    if (code.size() != 3 || IsIcaoCountryCode(code))
        return code;
    // Look-alikes by rank: every place's best look-alike before any place's second best.
    for (int rank = 0; rank < 4; ++rank) {
        for (int i = 0; i < 3; ++i) {
            const QString alternatives = LetterLookAlikes(code[i]);
            if (rank >= alternatives.size())
                continue;
            QString candidate = code;
            // For example, with "1ND" rank 0 at place 0 turns 1 into I, giving "IND", which is
            // known and returned.
            candidate[i] = alternatives[rank];
            if (IsIcaoCountryCode(candidate))
                return candidate;
        }
    }
    // Only one character is ever changed, so a code with two misreads stays as it was.
    return code;
}
