/*
 * Rotates or crops the image of whichever side the form shows. After a crop it rewrites the image
 * file named in that side's edit.
 */
#include "ui/side_view_commands.h"

#include "capture/archive_files.h"
#include "capture/image_operations.h"
#include "core/edit_names.h"
#include "core/reading_form.h"

ImageSlot SideViewCommands::activeSide() const {
    // Any side other than Back is treated as the front.
    return form_.activeSide() == FormSide::Back ? ImageSlot::Back : ImageSlot::Front;
}

void SideViewCommands::rotate() {
    const ImageSlot slot = activeSide();
    slots_.setImage(slot, RotateImage(slots_.image(slot), 90));
}

void SideViewCommands::cropToSelection() {
    const ImageSlot slot = activeSide();
    // When the crop is not made, nothing is rotated or written.
    if (!CropSlotToSelection(slots_, slot)) {
        return;
    }
    const QString path = form_.text(slot == ImageSlot::Back ? edits::kBackImage : edits::kFrontImage);
    // A side that came from no file has nothing on disk to rewrite.
    if (!path.isEmpty()) {
        WriteImageFile(slots_.image(slot), path);
    }
}
