#pragma once

#include "ocr/word.h"
#include "reading/card_reader.h"
#include "reading/mrz_check_marks.h"
#include "reading/mrz_fields.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

class Prompter;
class ReadingForm;
class Settings;

// Reads documents with a machine-readable zone from a page's word list, where each zone line is one
// word: passports by fixed positions, other kinds by their entry in the definitions file. Fills the
// form; saving is the reading driver's.
class MrzReader {
public:
    // definitionsFile: full path of "BarkodluKimlikTanim.cfg". The main settings file (for the
    // nationality-to-birthplace table) is the store's own "Vizor.Ini".
    MrzReader(ReadingForm& form, const Settings& settings, QString definitionsFile,
              PlaceImageForSideFn placeImageForSide, Prompter& prompter);

    // Values the data module holds in memory; the operator may change them while the program runs.
    void setDateSeparator(const QString& separator) { dateSeparator_ = separator; }
    void setNationalityIntoBirthplace(bool on) { nationalityIntoBirthplace_ = on; }
    // The century of a two-digit year depends on today's date.
    void setClock(std::function<QDate()> today) { today_ = std::move(today); }

    // True when the first word holding "<<<<<" begins with "P"; then documentName becomes
    // "PASAPORT" and the form is filled. Otherwise nothing changes.
    bool ReadPassport(const Words& words, QString& documentName);

    // Reads a travel document of any ICAO format (TD1, TD2, TD3, the visas) found by its zone alone, when no
    // reference text of the definitions file names it: documentName becomes its type text from the document
    // code ("PASAPORT", "KIMLIK KARTI", "VIZE") and the form is filled as for a passport. False, with nothing
    // changed, when the page holds no such zone or a definition names it (its reference text begins the
    // zone, or a reference of three or more characters occurs in the zone's first line).
    bool ReadZoneDocument(const Words& words, QString& documentName);

    // Reads the definition documentName, whose zone begins at the word holding referenceText. Throws
    // EException when documentName is empty. False, with no field written, when the page text has no
    // "<<<".
    bool ReadMrzDocument(const Words& words, const QString& pageText, const QString& documentName,
                         const QString& referenceText);

    // One field of documentName from the zone lines of the last ReadMrzDocument.
    QString ReadMrzField(const QString& documentName, const QString& field) const;

    // The zone of the last ReadMrzDocument, lines 1 to 4; kept until the next one.
    const std::array<QString, 4>& MrzLines() const { return mrzLines_; }
    // The lines of the last document read by ReadZoneDocument.
    const QStringList& ZoneDocumentLines() const { return zoneDocumentLines_; }
    // The two lines of the last passport found by ReadPassport.
    const std::array<QString, 2>& PassportLines() const { return passportLines_; }

    MrzCheckMarks& checkMarks() { return checkMarks_; }
    // Names the fields whose check digit failed in the last reading; empty when all held. The driver
    // may add it to its completion line, which replaces the status text this reader shows.
    const QString& checkNote() const { return checkNote_; }
    // The edits whose check digit still failed after mending in the last reading (those checkNote names).
    const QStringList& failedChecks() const { return failedChecks_; }
    // Ends the marks, failures and note of an earlier reading; the driver calls it as a reading starts.
    void ForgetChecks();

private:
    struct FieldCheck {
        QString edit;
        QString line;
        int first;
        int last;
        bool documentNumber;
    };

    bool definitionNames(const QString& firstLine) const;
    QString fieldRangeValue(const QString& documentName, const QString& field) const;
    QString zoneLine(int number) const;
    void placeImage();
    void writeName(const QString& nameField);
    void applyBirthplaceRule();
    // Marks the fields whose check digit fails, unless the page prints a value that passes it (that value is
    // taken); marks a document number printed otherwise than the zone has it, and an expiry date that has
    // passed. checkNote names them all. With mendLookAlikes a failing field that passes after one or two
    // twin changes (MendCheckedField) takes that reading instead.
    void reportChecks(const std::vector<FieldCheck>& checks, const Words& words, bool mendLookAlikes = true);
    QString dateText(const QString& yymmdd, MrzDateKind kind) const;

    ReadingForm& form_;
    const Settings& settings_;
    QString definitionsFile_;
    PlaceImageForSideFn placeImageForSide_;
    Prompter& prompter_;
    QString dateSeparator_ = QStringLiteral(".");
    bool nationalityIntoBirthplace_ = true;
    std::function<QDate()> today_ = [] { return QDate::currentDate(); };
    std::array<QString, 4> mrzLines_;
    std::array<QString, 2> passportLines_;
    QStringList zoneDocumentLines_;
    MrzCheckMarks checkMarks_;
    QString checkNote_;
    QStringList failedChecks_;
};
