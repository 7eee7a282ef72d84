#pragma once

#include <QString>
#include <QStringList>

class IniFile;

// Checks of the definitions a site writes by hand, made when a file is loaded: a definition that could
// never be right is not used, and the operator is told the file and the line, while the rest of the file
// still works.

// A reference text shorter than this would be found on nearly every page and take every reading.
inline constexpr int kShortestReferenceText = 4;
// The longest line of a machine-readable zone (passports), and the most lines a zone has.
inline constexpr int kLongestZoneLine = 44;
inline constexpr int kMostZoneLines = 3;

// What is wrong with a definition, in the operator's words; empty when nothing is.
QString ReferenceTextProblem(const QString& reference);
// A zone field's "line,first,last"; "first,first-1" ("1,1,0") is a field that is not read.
QString ZoneFieldRangeProblem(const QString& range);
// A taught rectangle's "X1,Y1,X2,Y2".
QString TaughtAreaProblem(const QString& coordinates);

// "file, satır N: problem; tanım kullanılmadı."
QString DefinitionProblemText(const QString& file, int line, const QString& problem);

// Whether a reference is the one Vizor itself writes for a kind of the zone definitions file (the
// passport's "P<" is short, but the zone reader confirms it by the zone's own shape).
bool IsShippedZoneReference(const QString& document, const QString& reference);

// The problems of a whole zone definitions file, of the taught definitions file, and of the reference
// texts of the settings file: one text each.
QStringList CheckZoneDefinitions(const QString& file, const IniFile& ini);
QStringList CheckTaughtDefinitions(const QString& file, const IniFile& ini);
QStringList CheckReferenceTexts(const QString& file, const IniFile& ini, bool zoneDefinitions);
