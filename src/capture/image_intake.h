#pragma once

#include "core/image_slots.h"

#include <QString>
#include <functional>
#include <optional>

class Prompter;

// Largest decoded image we accept; a bigger or corrupt file ends the command with a message
// instead of exhausting memory.
constexpr int kImageAllocationLimitMb = 256;

// Loads a picture file into the intake view. False, silently, when the path does not exist;
// raises with a Turkish message when the file is not a usable image. Only the first page of a
// multi-page file is read; the prompter, when given, is told how many pages were left out.
bool LoadGivenFile(const QString& path, ImageSlots& slots, Prompter* prompter = nullptr);

// Asks for a picture file (nullopt when the operator cancels) and loads it into the intake view.
// A cancel is a silent false; a chosen file that is gone by now is reported in the status bar.
using PictureChoice = std::function<std::optional<QString>()>;
bool LoadChosenFile(const PictureChoice& choose, ImageSlots& slots, Prompter& prompter);

// Decodes an image file under the allocation limit; raises with a Turkish message on failure.
// skippedPages receives the number of pages after the first in a multi-page file (TIFF).
QImage ReadImageFile(const QString& path, int* skippedPages = nullptr);
