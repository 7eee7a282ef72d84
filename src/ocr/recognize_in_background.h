#pragma once

#include "ocr/recognize_page.h"

#include <chrono>

// RecognizePage for the user-interface thread: the engine works on a worker thread while this thread
// keeps handling events (painting, the status bar's progress; input is the caller's to block, as the
// scan queue does). The sink is called on this thread. An EException of the recognition is thrown
// here; words and workingResolution are only touched after the engine has finished. A recognition
// that runs past timeLimit (zero: no limit) is stopped and raises RecognitionTimeoutText; one whose
// cancel is raised meanwhile (the operator's Esc) is stopped and raises OperationCancelled. Either way
// the engine is free for the next recognition when this returns (see RunWithinTimeLimit).
int RecognizePageInBackground(OcrEngine& engine, const QString& imageFile, Words& words,
                              int& workingResolution, bool fastMode, RecognitionSink& sink,
                              double* slant = nullptr, std::chrono::seconds timeLimit = {},
                              const CancelToken& cancel = CancelToken());

// RecognizeAreaFile the same way, within the same kind of limit.
QString RecognizeAreaInBackground(OcrEngine& engine, const QString& imageFile, int workingResolution,
                                  std::chrono::seconds timeLimit, const CancelToken& cancel = CancelToken());
