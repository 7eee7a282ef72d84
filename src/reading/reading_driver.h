#pragma once

#include "core/reading_form.h"
#include "ocr/word.h"

#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

struct AppSettings;
struct DeskState;
class CardReader;
class ImageSlots;
class MrzReader;
class Prompter;
class ReadingForm;
class Settings;
struct CardTemplates;

// How a recognised page lay: the angle it was straightened by (degrees, the sense of QTransform::rotate),
// then the orientation code that turned it upright.
struct PagePose {
    int orientation = 0;
    double slant = 0;
};

// What the reading needs from the main window.
class ReadingHost {
public:
    virtual ~ReadingHost() = default;
    // Recognises the working file off the user-interface thread while the window stays responsive;
    // appends to words, sets the page's plain text and returns how the page lay. Raises when
    // recognition fails.
    virtual PagePose RecognizePage(const QString& imageFile, Words& words, QString& pageText) = 0;
    // The document-type dialog: the chosen text, or nothing when the operator cancels.
    virtual std::optional<QString> AskDocumentType(const QStringList& names) = 0;
    // Recognises one small image file (a field cut from a side) as plain text on one line. Raises when
    // recognition fails.
    virtual QString RecognizeAreaText(const QString& imageFile) = 0;
    virtual void ClearReadingForm() = 0;
    virtual void SaveRecord() = 0;
    virtual void FitSideViews() = 0;
};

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

// Runs `save`; when it fails, the archive picture this reading wrote is removed and the form no longer
// names it, then the failure goes on. Empty `picture`: nothing to remove.
void SaveWithArchivePicture(ReadingForm& form, const QString& picture, const std::function<void()>& save);

// The document-type dialog's choice as a document name: "-" and the active side's page caption are
// appended unless the name already names a side or is the passport.
QString DocumentNameWithSide(const QString& chosen, const QString& pageCaption);

// Turns one captured image into a filled-in, saved record: prepares the image, recognises the page,
// decides the document kind in a fixed order, runs its reader and completes the reading.
class ReadingDriver {
public:
    ReadingDriver(ReadingForm& form, ImageSlots& slots, const Settings& settings, const AppSettings& values,
                  const DeskState& state, const CardTemplates& templates, CardReader& cards, MrzReader& zones,
                  ReadingHost& host, Prompter& prompter);

    void ReadDocument();
    // "Tekrar Oku": reads the stored side images again.
    void RereadImages();
    // Puts the page image into the active side's view; every reader calls it first.
    void PlaceImageForSide();

    bool MatchReferenceAreas(bool zoneDefinitions);
    bool DetectCardSide();
    bool ChooseDocumentType();
    // The document-type dialog's list: the built-in kinds, then the site's definitions.
    QStringList DocumentTypeNames() const;
    void FinishReading();

    const QString& DocumentName() const { return documentName_; }
    // Teach mode names the definition it is teaching.
    void setDocumentName(const QString& name) { documentName_ = name; }
    const QString& ReferenceText() const { return referenceText_; }
    const QString& ArchiveImagePath() const { return archiveImagePath_; }
    const QString& pageText() const { return pageText_; }
    double bestScore() const { return bestScore_; }
    const QString& cardSideKey() const { return cardSideKey_; }
    // What the status line says after the reading beside its time and score.
    const QString& readingNote() const { return readingNote_; }

    // Sets the page as recognition left it; for tests of the decision without an engine.
    void setPage(const Words& words, const QString& text);

    // Whether a card back read now joins the record on screen: only a card front whose back has not
    // been read yet, so a back never lands in a passport's or another guest's record.
    bool cardFrontAwaitsBack() const;

private:
    // The host's recognition, with what a faulty engine does (throws anything, returns nothing or a
    // result no page can have) turned into the operator's message before anything is changed.
    // A card or data page lying on a larger picture (a whole flatbed page, a desk in a photograph) is cut
    // out, squared and drawn at its known scale in the working and original slots; false when the page
    // reads as it is.
    bool flattenDocument();
    PagePose recognizeChecked();
    // A definition left out for what is wrong with it: said in the status line after the reading.
    void noteDefinitionProblem(const QString& text);
    void route();
    void routeChosenName();
    void readCardBack();
    void ReadCustomDocument();
    // Cuts one taught rectangle out of the active side and recognises it; empty when it lies outside.
    QString readArea(const QString& coordinates);

    ReadingForm& form_;
    ImageSlots& slots_;
    const Settings& settings_;
    const AppSettings& values_;
    const DeskState& state_;
    const CardTemplates& templates_;
    CardReader& cards_;
    MrzReader& zones_;
    ReadingHost& host_;
    Prompter& prompter_;

    QString documentName_;
    QString referenceText_;
    QString archiveImagePath_;
    Words words_;
    QString pageText_;
    double bestScore_ = 0;
    QString cardSideKey_;
    qint64 recognitionMs_ = 0;
    // Said in the status line after the reading, beside its time and score.
    QString readingNote_;
    // A zone reader read this page, so its check note is this page's.
    bool zoneReadingDone_ = false;
};
