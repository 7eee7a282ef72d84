#pragma once

#include "core/image_slots.h"

class ReadingForm;

// "Resmi Döndür" and "Resmi Kırp" on the side the operator has open; a cropped side that came from a
// file is written back to it.
class SideViewCommands {
public:
    SideViewCommands(ReadingForm& form, ImageSlots& slots) : form_(form), slots_(slots) {}

    void rotate();
    void cropToSelection();

private:
    ImageSlot activeSide() const;

    ReadingForm& form_;
    ImageSlots& slots_;
};
