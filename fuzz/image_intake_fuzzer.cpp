// Image intake: a picture file given on the command line or chosen by the operator, decoded by Qt's
// image readers under the allocation limit. The file has no suffix, so the reader goes by its content
// (JPEG, PNG, TIFF, BMP, GIF, WebP, ...). Only Vizor's code carries coverage hooks; the decoders run
// as Debian builds them.
#include "capture/image_intake.h"
#include "core/eexception.h"
#include "core/image_slots.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::EnsureApplication(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString path = fuzz::WriteFile(QStringLiteral("picture"), fuzz::Bytes(data, size));
    ImageSlots slots;
    try {
        LoadGivenFile(path, slots);
    } catch (const EException&) {
        // "Resim okunamadı": the command ends with the message.
    }
    return 0;
}
