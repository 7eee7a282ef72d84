/*
 * Builds the point lists of the identity card's two sides. Each entry pairs two coordinates, which
 * may be negative, with the edit that receives the word found there and a pattern from
 * card_patterns.h, which is held by address. The front has nine points, each feeding a field, and
 * the back has twelve, four of them aimed at kDiscarded.
 */
#include "reading/card_templates.h"

#include "core/edit_names.h"
#include "reading/card_patterns.h"

SScanInfos CardFrontTemplate() {
    return {
        {0, 0, edits::kIdNumber, &IdNumberPattern},          {6, 42, edits::kSurname, &NamePattern},
        {6, 82, edits::kGivenNames, &NamePattern},           {6, 122, edits::kFatherName, &NamePattern},
        {6, 164, edits::kMotherName, &NamePattern},          {-90, 203, edits::kBirthPlace, &NamePattern},
        {102, 203, edits::kBirthDate, &DatePattern},         {-33, -39, edits::kSeries, &SeriesPattern},
        {130, -39, edits::kSerialNumber, &FiveDigitPattern},
    };
}

// The four kDiscarded points feed no field, but they stay in the list and in their place, since
// the order of the points matters.
SScanInfos CardBackTemplate() {
    // The points aimed at EDIT_NULL are printed captions and numbers that only help to recognise the
    // side.
    return {
        {-5, 5, edits::kRegistryFamily, &FiveDigitPattern},
        {-97, -96, edits::kRegistryProvince, &NamePattern},
        {86, -94, edits::kRegistryDistrict, &NamePattern},
        {-3, -48, edits::kRegistryQuarter, &NamePattern},
        {-129, 1, edits::kRegistryVolume, &FourDigitPattern},
        {120, 0, edits::kRegistryPerson, &FourDigitPattern},
        {-142, -146, edits::kMaritalStatus, &NamePattern},
        {-11, -148, edits::kDiscarded, &NamePattern},
        {120, -147, edits::kBloodGroup, &BloodGroupPattern},
        {-96, 45, edits::kDiscarded, &NamePattern},
        {87, 49, edits::kDiscarded, &NamePattern},
        {-97, 96, edits::kDiscarded, &DigitsPattern},
    };
}

// Each call builds new lists, so the pair should be built once and shared rather than rebuilt for
// every reading.
CardTemplates BuildCardTemplates() {
    return {CardFrontTemplate(), CardBackTemplate()};
}
