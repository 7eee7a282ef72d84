#pragma once

#include "ocr/word.h"
#include "reading/mrz_fields.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <vector>

class GuestRecord;
class Settings;

// Status texts a reading shows as it goes; the caller decides where they appear.
using ProgressSink = std::function<void(const QString& text)>;

// The reason a zone reader gives a column whose check digit still fails after mending.
inline const QString kCheckDigitFails = QStringLiteral("Kontrol hanesi tutmuyor");

// The two lines of a passport's zone as recognised.
using PassportZone = std::array<QString, 2>;

// Reads documents with a machine-readable zone from a page's word list, where each zone line is one
// word: passports by fixed positions, other kinds by their entry in the definitions file. Fills a guest
// record and marks there the columns whose checks failed, with the reason; returns the note the status
// line gives them. Saving is the reading's caller's.
class MrzReader {
public:
    // definitionsFile: full path of "BarkodluKimlikTanim.cfg". The main settings file (for the
    // nationality-to-birthplace table) is the store's own "Vizor.Ini".
    MrzReader(const Settings& settings, QString definitionsFile, ProgressSink progress = {});

    // Values the data module holds in memory; the operator may change them while the program runs.
    void setDateSeparator(const QString& separator) { dateSeparator_ = separator; }
    void setNationalityIntoBirthplace(bool on) { nationalityIntoBirthplace_ = on; }
    // The century of a two-digit year depends on today's date.
    void setClock(std::function<QDate()> today) { today_ = std::move(today); }

    // The zone of a passport: the first word holding "<<<<<" when it begins with "P", and the word after it.
    static std::optional<PassportZone> findPassport(const Words& words);
    // Fills the record from a passport's zone (its document type "PASAPORT"); returns the check note.
    QString readPassport(const PassportZone& zone, const Words& words, GuestRecord& record);

    // A travel document of any ICAO format (TD1, TD2, TD3, the visas) found by its zone alone, when no
    // reference text of the definitions file names it (its reference text begins the zone, or a reference
    // of three or more characters occurs in the zone's first line).
    std::optional<QStringList> findUnnamedZone(const Words& words) const;
    // Its document name: the type text of its document code ("PASAPORT", "KIMLIK KARTI", "VIZE").
    static QString zoneDocumentName(const QStringList& zone);
    // Fills the record from such a zone as for a passport; returns the check note.
    QString readZoneDocument(const QStringList& zone, const Words& words, GuestRecord& record);

    // Reads the definition documentName, whose zone begins at the word holding referenceText. Throws
    // EException when documentName is empty. Nothing, with no column written, when the page text has no
    // "<<<"; else the check note.
    std::optional<QString> readDefinedZone(const Words& words, const QString& pageText,
                                           const QString& documentName, const QString& referenceText,
                                           GuestRecord& record);

    // One field of documentName from the zone lines of the last readDefinedZone.
    QString definedField(const QString& documentName, const QString& field) const;

    // The zone of the last readDefinedZone, lines 1 to 4; kept until the next one.
    const std::array<QString, 4>& definedZoneLines() const { return mrzLines_; }
    // The lines of the last document read by readZoneDocument.
    const QStringList& zoneDocumentLines() const { return zoneDocumentLines_; }
    // The two lines of the last passport read by readPassport.
    const PassportZone& passportLines() const { return passportLines_; }

private:
    struct FieldCheck {
        QString column;
        QString line;
        int first;
        int last;
        bool documentNumber;
    };

    bool definitionNames(const QString& firstLine) const;
    QString fieldRangeValue(const QString& documentName, const QString& field) const;
    QString zoneLine(int number) const;
    // What one field's check found.
    struct CheckResult {
        // The text the column takes instead of the zone's own reading; empty: it stays.
        QString replacement;
        bool failed = false;
        // Why the column is marked though its check digit holds; empty: it is not.
        QString warning;
    };

    static void writeName(const QString& nameField, GuestRecord& record);
    void applyBirthplaceRule(GuestRecord& record) const;
    // Marks the columns whose check digit fails, unless the page prints a value that passes it (that value
    // is taken); marks a document number printed otherwise than the zone has it, and an expiry date that
    // has passed. The note it returns names them all. With mendLookAlikes a failing field that passes after
    // one or two twin changes (MendCheckedField) takes that reading instead.
    QString reportChecks(const std::vector<FieldCheck>& checks, const Words& words, GuestRecord& record,
                         bool mendLookAlikes = true) const;
    CheckResult checkField(const FieldCheck& check, const Words& words, bool mendLookAlikes) const;
    // The reason for an expiry date that has passed; empty when it has not or cannot be told.
    QString expiryWarning(const QString& yymmdd) const;
    QString dateText(const QString& yymmdd, MrzDateKind kind) const;
    // A field's text from a zone value: a date as the operator reads it, else without fillers.
    QString fieldText(const QString& column, const QString& value) const;
    void collectZoneLines(const Words& words, const QString& referenceText);
    // The definition's fields whose range could never be right, named by file and line.
    QStringList definitionRangeProblems(const QString& documentName) const;

    const Settings& settings_;
    QString definitionsFile_;
    ProgressSink progress_;
    QString dateSeparator_ = QStringLiteral(".");
    bool nationalityIntoBirthplace_ = true;
    std::function<QDate()> today_ = [] { return QDate::currentDate(); };
    std::array<QString, 4> mrzLines_;
    std::array<QString, 2> passportLines_;
    QStringList zoneDocumentLines_;
};
