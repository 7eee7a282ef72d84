// The target-form definitions "PostInfo2.cfg" (form 1) and "KimlikAktar2.cfg" (form 2): a transfer
// reloads the send list from the file and delivers each mapped edit into the control path its row names,
// here into an in-memory window tree.
#include "config/app_settings.h"
#include "config/settings.h"
#include "core/eexception.h"
#include "core/prompter.h"
#include "core/reading_form.h"
#include "fuzz_support.h"
#include "support/recording_window_system.h"
#include "transfer/field_map.h"
#include "transfer/transfer_driver.h"

namespace {

struct Desk {
    Settings settings{fuzz::ProgramFolder()};
    AppSettings values;
    ReadingForm form;
    SilentPrompter prompter;
    RecordingWindowSystem windows;
    FieldMap sendList;
    TransferDriver driver{TransferDriver::Parts{form, settings, values, prompter, windows, sendList, [] {},
                                                TransferRoutes{[](WindowHandle) { return false; }, [] {}}}};

    Desk() {
        values.postInfoFile = fuzz::ProgramFolder() + QStringLiteral("Config/PostInfo2.cfg");
        values.kimlikAktarFile = fuzz::ProgramFolder() + QStringLiteral("Config/KimlikAktar2.cfg");
        values.form1Name = QStringLiteral("Misafir");
        values.form1Class = QStringLiteral("TMisafir");
        values.nationalityIntoBirthplace = true;
        const WindowHandle misafir = windows.add(kNoWindow, u"TMisafir", u"Misafir");
        const WindowHandle panel = windows.add(misafir, u"Panel");
        for (int i = 0; i < 5; ++i) {
            windows.add(panel, u"Edit");
        }
        windows.add(panel, u"ComboBox");
        form.setText(QStringLiteral("EDIT_ADI"), QStringLiteral("AYŞE"));
        form.setText(QStringLiteral("EDIT_SOYADI"), QStringLiteral("ÇELİK"));
        form.setText(QStringLiteral("EDIT_DOGUMTARIHI"), QStringLiteral("12.05.1980"));
        form.setText(QStringLiteral("EDIT_PASS_UYRUK"), QStringLiteral("TUR"));
        form.setText(QStringLiteral("EDIT_TCNO"), QStringLiteral("10000000146"));
    }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::EnsureApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Desk desk;
    fuzz::WriteFile(QStringLiteral("Config/PostInfo2.cfg"), fuzz::Bytes(data, size));
    desk.windows.operations().clear();
    try {
        desk.driver.TransferRecord();
    } catch (const EException&) {
        // The transfer command shows these.
    }
    return 0;
}
