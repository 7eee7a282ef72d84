#pragma once

#include "ocr/ocr_engine.h"
#include "ocr/word.h"

#include <QString>

// Where the debug views of the main window ("Kelimeler" and "Plain Text") receive their texts. The
// calls come on the thread that runs RecognizePage; a window must queue them to its own thread.
class RecognitionSink {
public:
    virtual ~RecognitionSink() = default;
    // Replaces the plain-text view (MPtext); called on every successful recognition.
    virtual void SetPlainText(const QString& text) = 0;
    // Replaces the word listing (Memo1); called only when the page had words.
    virtual void SetWordListing(const QString& listing) = 0;
    // Progress of the recognition in percent, for the status bar.
    virtual void Progress(int /*percent*/) {}
};

// Keeps the texts in strings: for tests and for callers without views.
class StringRecognitionSink : public RecognitionSink {
public:
    void SetPlainText(const QString& text) override { plainText = text; }
    void SetWordListing(const QString& listing) override { wordListing = listing; }
    QString plainText;
    QString wordListing;
};

// Recognises the image file and appends its words (grid of 150 units per inch) to words. Returns the
// orientation code of the page (see PageRecognition::orientation); slant, when given, receives the angle
// the page was straightened by before it was turned (PageRecognition::slant). A file that states its
// resolution (100 dpi or more) sets workingResolution to it; otherwise workingResolution stays, 0 read and
// stored as 150. Throws EException when the engine is not loaded or recognition fails, OperationCancelled
// once cancel is raised; words is then unchanged. Blocks; the caller runs it off the user-interface thread.
int RecognizePage(OcrEngine& engine, const QString& imageFile, Words& words, int& workingResolution,
                  bool fastMode, RecognitionSink& sink, double* slant = nullptr,
                  const CancelToken& cancel = CancelToken());

// The part after the engine: word list and debug texts from one page's recognition.
void ApplyRecognition(const PageRecognition& recognition, Words& words, int& workingResolution,
                      RecognitionSink& sink);

// Recognises a small image file, such as a field cut from a side, as one line of plain text. Throws
// EException like RecognizePage.
QString RecognizeAreaFile(OcrEngine& engine, const QString& imageFile, int workingResolution,
                          const CancelToken& cancel = CancelToken());
