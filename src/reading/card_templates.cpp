#include "reading/card_templates.h"

#include "reading/card_patterns.h"

SScanInfos CardFrontTemplate() {
    return {
        {0, 0, QStringLiteral("EDIT_TCNO"), &IdNumberPattern},
        {6, 42, QStringLiteral("EDIT_SOYADI"), &NamePattern},
        {6, 82, QStringLiteral("EDIT_ADI"), &NamePattern},
        {6, 122, QStringLiteral("EDIT_BABAADI"), &NamePattern},
        {6, 164, QStringLiteral("EDIT_ANAADI"), &NamePattern},
        {-90, 203, QStringLiteral("EDIT_DOGUMYERI"), &NamePattern},
        {102, 203, QStringLiteral("EDIT_DOGUMTARIHI"), &DatePattern},
        {-33, -39, QStringLiteral("EDIT_SERI"), &SeriesPattern},
        {130, -39, QStringLiteral("EDIT_SERINO"), &FiveDigitPattern},
    };
}

SScanInfos CardBackTemplate() {
    // The points aimed at EDIT_NULL are printed captions and numbers that only help to recognise the
    // side.
    return {
        {-5, 5, QStringLiteral("EDIT_NKO_AILESIRANO"), &FiveDigitPattern},
        {-97, -96, QStringLiteral("EDIT_NKO_IL"), &NamePattern},
        {86, -94, QStringLiteral("EDIT_NKO_ILCE"), &NamePattern},
        {-3, -48, QStringLiteral("EDIT_NKO_MAHALLEKOY"), &NamePattern},
        {-129, 1, QStringLiteral("EDIT_NKO_CILTNO"), &FourDigitPattern},
        {120, 0, QStringLiteral("EDIT_NKO_SIRANO"), &FourDigitPattern},
        {-142, -146, QStringLiteral("EDIT_MEDENIHALI"), &NamePattern},
        {-11, -148, QStringLiteral("EDIT_NULL"), &NamePattern},
        {120, -147, QStringLiteral("EDIT_KANGRUBU"), &BloodGroupPattern},
        {-96, 45, QStringLiteral("EDIT_NULL"), &NamePattern},
        {87, 49, QStringLiteral("EDIT_NULL"), &NamePattern},
        {-97, 96, QStringLiteral("EDIT_NULL"), &DigitsPattern},
    };
}

CardTemplates BuildCardTemplates() {
    return {CardFrontTemplate(), CardBackTemplate()};
}
