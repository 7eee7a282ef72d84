#pragma once

#include "ocr/recognize_page.h"

// RecognizePage for the user-interface thread: the engine works on a worker thread while this thread
// keeps handling events (painting, the status bar's progress; input is the caller's to block, as the
// scan queue does). The sink is called on this thread. An EException of the recognition is thrown
// here; words and workingResolution are only touched after the engine has finished.
int RecognizePageInBackground(OcrEngine& engine, const QString& imageFile, Words& words,
                              int& workingResolution, bool fastMode, RecognitionSink& sink,
                              double* slant = nullptr);
