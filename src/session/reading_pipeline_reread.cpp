/*
 * Reads a record's stored side pictures again. Each side file that exists is loaded into the image
 * slots and passed through the normal reading. While it is read, reread_ names that file and side,
 * so placePage joins the page to the shown record instead of opening a new one.
 */
#include "capture/image_intake.h"
#include "core/edit_names.h"
#include "core/eexception.h"
#include "core/image_slots.h"
#include "core/reading_form.h"
#include "session/reading_pipeline.h"

#include <QFileInfo>

void ReadingPipeline::rereadImages() {
    const QString front = p_.form.text(edits::kFrontImage);
    const QString back = p_.form.text(edits::kBackImage);
    const bool frontThere = !front.isEmpty() && QFileInfo(front).isFile();
    const bool backThere = !back.isEmpty() && QFileInfo(back).isFile();
    // An empty front slot stops the reread even when the files exist.
    if (p_.slots.isEmpty(ImageSlot::Front) || (!frontThere && !backThere)) {
        RaiseError(QStringLiteral("Yeniden OCR Yapmak İçin Resim Seçili Olmalıdır"));
    }
    if (frontThere) {
        rereadSide(front, FormSide::Front);
    }
    if (backThere) {
        rereadSide(back, FormSide::Back);
    }
}

void ReadingPipeline::rereadSide(const QString& picture, FormSide side) {
    if (!LoadGivenFile(picture, p_.slots)) {
        return;
    }
    // The guard clears reread_ when the side is done, also when readDocument throws, so a later
    // scan is placed as a fresh page.
    struct Ends {
        std::optional<Reread>& reread;
        ~Ends() { reread.reset(); }
    } ends{reread_};
    reread_ = Reread{picture, side};
    p_.form.setActiveSide(side);
    readDocument();
}
