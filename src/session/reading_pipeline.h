#pragma once

#include "capture/document_outline.h"
#include "core/guest_record.h"
#include "core/page_joining.h"
#include "core/reading_form.h"
#include "reading/document_kind.h"
#include "reading/mrz_check_marks.h"
#include "reading/template_alignment.h"
#include "records/audit_trail.h"
#include "session/record_saving.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

struct AppSettings;
struct DeskState;
struct CardTemplates;
class CardReader;
class ImageSlots;
class MrzReader;
class OcrEngine;
class Prompter;
class ReadingForm;
class RecognitionSink;
class Settings;

// What a reading asks of the desk that runs it: where its status texts go, and the document-type question.
struct ReadingPrompts {
    std::function<void(const QString& text)> progress;
    // The chosen text, or nothing when the operator cancels.
    std::function<std::optional<QString>(const QStringList& names)> askDocumentType;
};

// The engine's part of a reading: the page (its words, its plain text through the sink, how it lay) and
// one small area as one line of text. EngineRecognition is the real engine's; both raise when
// recognition fails.
struct Recognition {
    std::function<PagePose(const QString& imageFile, Words& words, RecognitionSink& sink)> page;
    std::function<QString(const QString& imageFile)> area;
};

// The engine off the user-interface thread (keys and clicks wait), within the settings' time limit; the
// working resolution it finds is kept in the desk's state.
Recognition EngineRecognition(OcrEngine& engine, const AppSettings& values, DeskState& state,
                              std::function<bool()> fastMode);

// What one reading made: the saved record, the document it was read as, and the status line's words.
struct ReadingResult {
    GuestRecord record;
    DocumentKind kind;
    QString status;
};

// One scan's reading, without a window: page, upright and squared page, recognition, document kind,
// reader, guest record, checks, save. Each step returns what it made; a step that cannot go on raises
// EException with the operator's message, and nothing after it runs.
class ReadingPipeline : public QObject {
    Q_OBJECT
public:
    struct Parts {
        ReadingForm& form;
        ImageSlots& slots;
        const Settings& settings;
        const AppSettings& values;
        const DeskState& state;
        const CardTemplates& templates;
        CardReader& cards;
        MrzReader& zones;
        Recognition recognition;
        RecordKeeping records;
        ReadingPrompts prompts;
        // Answers the save's outcome (the fields not saved as shown, the question after a refused write).
        Prompter& prompter;
    };
    explicit ReadingPipeline(Parts parts, QObject* parent = nullptr);

    // F2: the working image read, saved and shown.
    ReadingResult readDocument();
    // "Tekrar Oku": reads the shown record's side pictures again into that same record, each from its
    // own file (no new archive copy); with no picture on screen, the operator's message.
    void rereadImages();
    // "Sadece Kaydet": stores the working image on the open side as it came, without reading it.
    GuestRecord storeOnly();
    // "Kaydet": the record on screen, as the operator edited it.
    qint64 saveShown(AuditAction action = AuditAction::Save);
    // Before a transfer: the record on screen saved as "Kaydet" saves it when it differs from its row (or
    // has none yet). Raises the save's error, so nothing goes out that the clerk did not see saved.
    struct ShownRecord {
        qint64 id = -1; // -1: the form is empty
        bool savedFirst = false;
    };
    ShownRecord saveShownBeforeTransfer();

    // The steps of readDocument, in their order.
    // The pages the working image may be read as: the picture as given (a grey page), then each outline of
    // a document lying on it, largest first, squared when its turn comes, then the picture as given and
    // its largest outline under evened light. The first is written to the file recognition reads; returns
    // the page as it came.
    QImage preparePage();
    // Reads the candidate pages in order until one's zone passes every check digit, else keeps the one
    // that read best (ChooseCandidate); the views and the file recognition read then show that one.
    RecognizedPage recognize();
    // Turns the views upright as recognition found the page, archives the side picture (and the whole
    // picture beside it when the document was cut out); returns the archived side picture's path.
    QString uprightAndArchive(const QImage& asScanned, const PagePose& pose);
    // The kind by the fixed order, else the operator's answer; reader None when they cancel.
    DocumentKind documentKind(const RecognizedPage& page);
    // The record the kind's reader makes from the record on screen (or a new one), its side's image
    // placed; the zone readers' failed checks marked in it.
    GuestRecord readRecord(const DocumentKind& kind, const RecognizedPage& page);
    // The stay's dates; shown in the form with the checks' marks.
    void completeRecord(GuestRecord& record);
    // Saved as the reading's own save; a picture no row holds is removed again when the save fails.
    qint64 saveReading(GuestRecord& record);

    // What the last readDocument made; empty until one ended with its record saved.
    const std::optional<ReadingResult>& lastResult() const { return lastResult_; }

    DocumentKindFinder& kinds() { return kinds_; }
    MrzCheckMarks& checkMarks() { return checkMarks_; }

    // The last reading's document name; teach mode names the definition it is teaching.
    const QString& documentName() const { return documentName_; }
    void setDocumentName(const QString& name) { documentName_ = name; }
    const QString& archiveImagePath() const { return archivePath_; }
    const QString& referenceText() const { return referenceText_; }
    const CardSideScore& cardScore() const { return cardScore_; }

Q_SIGNALS:
    // The recognised page's plain text and word listing, for the debug views.
    void pageRecognised(const QString& plainText, const QString& wordListing);
    // New pictures in the side views: they fit them to their windows.
    void sideViewsPlaced();

private:
    void progress(const QString& text) const;
    bool flattenDocument();
    // The candidate's page into the working views and the file recognition reads.
    void useCandidate(std::size_t index);
    RecognizedPage recognizeCandidate(RecognitionSink& sink);
    // The page's picture into the side's view and the record.
    void placeImageForSide(FormSide side, GuestRecord& record);
    // Zone readers read into the page's own record; whether it joins the shown one is decided after.
    void readZoneKind(const DocumentKind& kind, const RecognizedPage& page, GuestRecord& record);
    // The definition's rectangles read into the page's own record; returns the side its name gives.
    FormSide readSiteDocument(const QString& name, GuestRecord& record);
    void applySiteDefaults(const QString& name, GuestRecord& record) const;
    // What a zone page can be: a passport's or a visa's page is a document's only side, any other zone
    // (a card's, a residence permit's) may be the back of the record on screen.
    PageSide zonePageSide(const DocumentKind& kind) const;
    // The page read into its own record joins the record on screen when it is that record's other side
    // and names the same guest; otherwise it becomes a record of its own on ownSide, and the status line
    // says so when the operator could have meant it for the shown record.
    GuestRecord placePage(PageSide side, FormSide ownSide, const GuestRecord& shown, const GuestRecord& read);
    GuestRecord startOwnRecord(PageSide side, FormSide ownSide, const GuestRecord& shown,
                               const GuestRecord& read);
    void noteOwnRecord(PageJoin join, PageSide side, const GuestRecord& shown, FormSide tabBefore);
    // "Vazgeç": the picture archived for this reading is removed again; nothing is read or saved.
    [[noreturn]] void cancelReading();
    // Cuts one taught rectangle out of the side and recognises it; empty when it lies outside.
    QString readArea(FormSide side, const QString& coordinates);
    // Saves and answers the outcome; a picture this reading archived that no row holds is removed again.
    qint64 saveWithArchivePicture(GuestRecord& record, AuditAction action);
    QString completionStatus(const RecognizedPage& page) const;
    void showRecord(const GuestRecord& record);
    // One side's stored picture read again into the record on screen.
    void rereadSide(const QString& picture, FormSide side);

    // While a stored picture is read again: the picture's file stands in for the archive copy, and the
    // page keeps its side and joins the record on screen.
    struct Reread {
        QString picture;
        FormSide side = FormSide::Front;
    };

    Parts p_;
    DocumentKindFinder kinds_;
    MrzCheckMarks checkMarks_;
    QString documentName_;
    QString referenceText_;
    QString archivePath_;
    // The page as its side's view shows it, taken before the readers cut areas out of the working image.
    QImage sidePicture_;
    bool flattened_ = false;
    // One page a picture may be read as; an outline's page is squared the first time it is used.
    struct PageCandidate {
        std::optional<DocumentOutline> outline;
        // The page under evened light (EvenLight).
        bool evenLight = false;
        QImage work;
        QImage original;
    };
    std::vector<PageCandidate> candidates_;
    // A squared outline wins a tie with the picture as given: true while one is still to be read after index.
    bool squaredOutlineAfter(std::size_t index) const;
    CardSideScore cardScore_;
    // The status line's notes after the reading: definitions left out, a back saved on its own.
    QString readingNote_;
    // The zone reader's check note of this page; set only when a zone reader read it.
    std::optional<QString> zoneNote_;
    std::optional<ReadingResult> lastResult_;
    std::optional<Reread> reread_;
    // What the card reader read for edits that show no column (the hidden sink).
    EditTexts otherEdits_;
};
