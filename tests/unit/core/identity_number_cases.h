#pragma once

// The identity numbers every check of them is tested against: the rule itself, the edit's colour and
// the card reader. One table, so the edit and the reader cannot come to disagree again.
struct IdentityNumberCase {
    const char* text; // UTF-8
    bool valid;
};

inline constexpr IdentityNumberCase kIdentityNumberCases[] = {
    {"10000000146", true},
    {"12345678950", true},
    {"98765432150", true},
    {"55555555550", true},
    // Both check digits hold but the number starts with 0: no card carries it.
    {"02345678982", false},
    // The eleventh digit holds (the first ten add up to it) but the tenth does not.
    {"12345678905", false},
    {"10000000001", false},
    {"01234567895", false},
    // The tenth holds, the eleventh does not.
    {"12345678951", false},
    {"1234567895", false},   // ten digits
    {"123456789055", false}, // twelve
    {"1234567895O", false},  // a letter O for the last 0
    {"١٢٣٤٥٦٧٨٩٥٠", false},  // other scripts' digits are not digits here
    {"", false},
};
