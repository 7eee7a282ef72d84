#pragma once

#include "core/reading_form.h"
#include "ocr/word.h"
#include "reading/mrz_reader.h"

#include <QRect>
#include <QString>
#include <QStringList>
#include <optional>

struct AppSettings;
struct DeskState;
class Settings;
struct CardTemplates;

// How a recognised page lay: the angle it was straightened by (degrees, the sense of QTransform::rotate),
// then the orientation code that turned it upright.
struct PagePose {
    int orientation = 0;
    double slant = 0;
};

// What recognition made of a page: its words, its plain text, how it lay and how long it took.
struct RecognizedPage {
    Words words;
    QString text;
    PagePose pose;
    qint64 milliseconds = 0;
};

// The operator's message when the engine's result is one no page can have (an orientation code or a
// slant out of range, an impossible word) or holds no text at all; empty when the page can be read.
QString RecognitionFault(const RecognizedPage& page);

inline const QString kCardFrontName = QStringLiteral("TC Nüfus Cüzdanı-Ön Yüz");
inline const QString kCardBackName = QStringLiteral("TC Nüfus Cüzdanı-Arka Yüz");
inline const QString kPassportName = QStringLiteral("PASAPORT");
// Settings section that maps a document name with its side to the text that identifies it on a page.
inline const QString kReferenceSection = QStringLiteral("Kimlik Ref Alanlari");

// "X1,Y1,X2,Y2" of a taught rectangle, in pixels of the side image; a part that is not a number counts
// as 0. The right and bottom edges are exclusive.
QRect AreaFromCoordinates(const QString& coordinates);
QString CoordinatesOfArea(const QRect& area);

// Captions of the two side pages; a document name ends with the one of its side.
inline const QString kFrontPageCaption = QStringLiteral("Ön Yüz");
inline const QString kBackPageCaption = QStringLiteral("Arka Yüz");

inline QString SidePageCaption(FormSide side) {
    return side == FormSide::Back ? kBackPageCaption : kFrontPageCaption;
}

// The document-type dialog's choice as a document name: "-" and the active side's page caption are
// appended unless the name already names a side or is the passport.
QString DocumentNameWithSide(const QString& chosen, const QString& pageCaption);

// Adds a sentence to the note the status line shows after a reading, once.
void AddReadingNote(QString& note, const QString& text);

// The reader a page goes to.
enum class DocumentReader {
    None,
    Passport,
    ZoneDocument,
    ZoneDefinition,
    SiteDefinition,
    CardFront,
    CardBack
};

// What a page is and what its reader needs: the document's name, the reference text a definition found
// it by, the zone a zone reader found.
struct DocumentKind {
    DocumentReader reader = DocumentReader::None;
    QString name;
    QString referenceText;
    PassportZone passport;
    QStringList zone;
};

// How well the page fits the identity card's front and back templates: the better side's score and its
// key ("NUFUSON", "NUFUSARKA"; empty when neither scores above nothing).
struct CardSideScore {
    double score = 0;
    QString key;
};

// Tells a recognised page's document kind in a fixed order: a passport or any zone no definition names,
// the zone definitions, the site's definitions, the card side score. None when the operator must be asked.
class DocumentKindFinder {
public:
    DocumentKindFinder(const Settings& settings, const AppSettings& values, const DeskState& state,
                       const CardTemplates& templates, const MrzReader& zones);

    // The fixed order; score gets the card side score when it was computed, note the definitions left
    // out for what is wrong with them.
    DocumentKind find(const RecognizedPage& page, CardSideScore& score, QString& note) const;
    // The reference texts of the zone definitions (zoneDefinitions) or the site's definitions found in
    // the page text; the last that matches names the document.
    std::optional<DocumentKind> matchReferenceAreas(const QString& pageText, bool zoneDefinitions,
                                                    QString& note) const;
    CardSideScore scoreCardSides(const Words& words, const QString& pageText) const;
    // Above [OCR] "Kimlik Tipi Secimi İçin Min Skor %".
    bool acceptsCardSide(const CardSideScore& score) const;
    // The document-type dialog's list: the built-in kinds, then the site's definitions.
    QStringList documentTypeNames() const;
    // The kind the operator named in the dialog (a name with its side); a passport whose zone is not
    // found goes to no reader.
    DocumentKind kindOfChosenName(const QString& name, const Words& words) const;

private:
    const Settings& settings_;
    const AppSettings& values_;
    // "Otomatik Tanı" as the operator switched it.
    const DeskState& state_;
    const CardTemplates& templates_;
    const MrzReader& zones_;
};
