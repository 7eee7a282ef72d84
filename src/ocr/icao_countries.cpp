#include "ocr/icao_countries.h"

#include <QSet>
#include <QStringList>

namespace {

const QSet<QString>& Codes() {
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

// Letters a zone reading gives for another letter or for a digit in a letter place, likeliest first.
QString LetterLookAlikes(QChar c) {
    switch (c.unicode()) {
    case '0':
        return QStringLiteral("OQD");
    case '1':
        return QStringLiteral("IL");
    case '2':
        return QStringLiteral("Z");
    case '4':
        return QStringLiteral("A");
    case '5':
        return QStringLiteral("S");
    case '6':
        return QStringLiteral("G");
    case '8':
        return QStringLiteral("B");
    case 'O':
        return QStringLiteral("DQUC");
    case 'D':
        return QStringLiteral("OB");
    case 'Q':
        return QStringLiteral("O");
    case 'U':
        return QStringLiteral("OV");
    case 'I':
        return QStringLiteral("LT");
    case 'L':
        return QStringLiteral("I");
    case 'T':
        return QStringLiteral("I");
    case 'B':
        return QStringLiteral("DR");
    case 'R':
        return QStringLiteral("BP");
    case 'P':
        return QStringLiteral("R");
    case 'M':
        return QStringLiteral("NH");
    case 'N':
        return QStringLiteral("MH");
    case 'H':
        return QStringLiteral("NM");
    case 'E':
        return QStringLiteral("F");
    case 'F':
        return QStringLiteral("E");
    case 'C':
        return QStringLiteral("GO");
    case 'G':
        return QStringLiteral("C");
    case 'V':
        return QStringLiteral("YU");
    case 'Y':
        return QStringLiteral("V");
    case 'K':
        return QStringLiteral("X");
    case 'X':
        return QStringLiteral("K");
    case 'W':
        return QStringLiteral("V");
    default:
        return {};
    }
}

} // namespace

bool IsIcaoCountryCode(const QString& code) {
    return Codes().contains(code);
}

QString MendIcaoCountryCode(const QString& code) {
    if (code.size() != 3 || IsIcaoCountryCode(code))
        return code;
    // Look-alikes by rank: every place's best look-alike before any place's second best.
    for (int rank = 0; rank < 4; ++rank) {
        for (int i = 0; i < 3; ++i) {
            const QString alternatives = LetterLookAlikes(code[i]);
            if (rank >= alternatives.size())
                continue;
            QString candidate = code;
            candidate[i] = alternatives[rank];
            if (IsIcaoCountryCode(candidate))
                return candidate;
        }
    }
    return code;
}
