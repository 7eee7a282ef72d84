#pragma once

#include <QString>
#include <QStringList>

// Decoding of a machine-readable zone under the rules of its fields. Every document of the travel-document
// standard is told by its line count, line length and document code: three lines of 30 (TD1), two of 36
// (TD2, or the visa MRV-B when the code begins with "V") and two of 44 (TD3, or the visa MRV-A). The
// French identity card of 1988-2021 has two lines of 36 of its own ("IDFRA", surname and office; a
// twelve-place number, given names, birth date, sex).

enum class ZoneFormat { Unknown, Td1, Td2, Td3, MrvA, MrvB, FrenchId };

ZoneFormat ZoneFormatOf(const QStringList& lines);
// The line length of a zone of lineCount lines that is about widthInPlaces wide.
int SnapZoneLength(int lineCount, int widthInPlaces);

// Recognised text of one zone line in the zone's alphabet: "İ" (the Turkish model's "I") becomes "I",
// "«" (two fillers read as one sign) becomes "<<", a blank inside the line becomes a filler, blanks at the
// ends go.
QString NormaliseZoneText(const QString& text);

// A normalised line of exactly length places: missing or extra fillers are added to or taken from its
// longest filler run, where the engine loses or invents them.
QString SnapZoneLine(QString text, int length);

// The lines of one zone, each of its format's length, decoded field by field: letters only in names and
// codes, digits only in dates and check digits; in a name, fillers only after a run of fillers and for the
// filler's look-alikes at its end; a country code one look-alike away from a known one takes that one, and
// one still unknown that differs in one place from the zone's other code takes that one;
// sex M, F, X or "<"; every field with a check digit that fails tries the look-alikes of its characters
// (and of the check digit), dates only valid ones, and the composite check digit chooses among equally
// good mends and mends the optional data. secondReadings, when given, are the same lines as another model
// read them, place by place: where they agree with a look-alike, that look-alike is tried first. A zone
// of no known format comes back unchanged.
QStringList DecodeZone(const QStringList& lines, const QStringList& secondReadings = {});

// One field with its check digit after it (as the zone holds them, fillers included) mended under its
// check digit: letters in digit places become their look-alike digits, then one or two changes of a
// letter or digit into its twin (O/0/D/Q, I/1/L/T, S/5, B/8, Z/2, G/6) that make the check hold are tried,
// and taken when one of them is likelier than the others; dates must be valid. A document number that passes
// both as read and with the letters among its digits turned into digits takes the digits, unless its issuer
// (the zone's three-letter code) uses such letters; an "O" that the check digit cannot tell from 0 is 0
// whatever the issuer. The passing reading; empty when none within two changes
// passes.
QString MendCheckedField(const QString& fieldAndCheck, bool date, bool documentNumber,
                         const QString& issuer = {});

// How many check digits a zone of this format has, the composite one included; 0 for no known format.
int ZoneCheckCount(const QStringList& lines);

// What each place of a zone's lines may hold, one text per line: 'A' a letter, 'D' a digit, 'X' either,
// 'N' a name's letter, 'C' a country code's letter, 'S' the sex (fillers may stand in every kind). Empty for
// a zone of no known format.
QStringList ZonePlaceKinds(const QStringList& lines);

// How many of a zone's check digits (the composite one included) hold once letters and digits stand where
// their places allow them; 0 for a zone of no known format. Tells a zone placed on the right character grid
// from one placed a place too far left or right.
int ZoneChecksHeld(const QStringList& lines);
