#pragma once

#include "core/image_slots.h"

#include <QString>
#include <functional>
#include <optional>

// Largest decoded image we accept; a bigger or corrupt file ends the command with a message
// instead of exhausting memory.
constexpr int kImageAllocationLimitMb = 256;

// What loading a picture came to and what the operator is to be told of it: the message, then the
// status-bar text, each only when not empty. Tests true when the picture is in the intake view.
struct PictureIntake {
    bool loaded = false;
    QString message;
    QString status;
    explicit operator bool() const { return loaded; }
};

// Loads a picture file into the intake view. Not loaded, with nothing to tell, when the path does not
// exist; raises with a Turkish message when the file is not a usable image. Only the first page of a
// multi-page file is read; the message then says how many pages were left out.
PictureIntake LoadGivenFile(const QString& path, ImageSlots& slots);

// Asks for a picture file (nullopt when the operator cancels) and loads it into the intake view.
// A cancel ends silently; a chosen file that is gone by now is told in the status bar, a loaded
// one too ("Resim Yüklendi...").
using PictureChoice = std::function<std::optional<QString>()>;
PictureIntake LoadChosenFile(const PictureChoice& choose, ImageSlots& slots);

// Decodes an image file under the allocation limit; raises with a Turkish message on failure.
// skippedPages receives the number of pages after the first in a multi-page file (TIFF).
QImage ReadImageFile(const QString& path, int* skippedPages = nullptr);
