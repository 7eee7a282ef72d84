// The target-form definitions "PostInfo2.cfg" (form 1) and "KimlikAktar2.cfg" (form 2): a transfer
// reloads the send list from the file and delivers each mapped column into the control path its row names,
// here into an in-memory window tree.
#include "config/app_settings.h"
#include "config/settings.h"
#include "core/eexception.h"
#include "core/guest_record.h"
#include "core/kimlik_columns.h"
#include "fuzz_support.h"
#include "support/recording_window_system.h"
#include "transfer/field_map.h"
#include "transfer/transfer_routes.h"

namespace {

// Members are built in declaration order, so settings, values, windows and sendList already exist
// when parts takes them.
struct Desk {
    Settings settings{fuzz::ProgramFolder()};
    AppSettings values;
    RecordingWindowSystem windows;
    FieldMap sendList;
    TransferRouteParts parts{settings, values, windows, sendList, {}};
    GuestRecord record;

    // Form 1 is named Misafir with class TMisafir, matching the top window added below, so a route
    // for form 1 can find it in the tree.
    Desk() {
        values.postInfoFile = fuzz::ProgramFolder() + QStringLiteral("Config/PostInfo2.cfg");
        values.kimlikAktarFile = fuzz::ProgramFolder() + QStringLiteral("Config/KimlikAktar2.cfg");
        values.form1Name = QStringLiteral("Misafir");
        values.form1Class = QStringLiteral("TMisafir");
        values.nationalityIntoBirthplace = true;
        // Tree: TMisafir "Misafir", holding a Panel with five Edit controls and one ComboBox, the
        // controls a definition row can name.
        const WindowHandle misafir = windows.add(kNoWindow, u"TMisafir", u"Misafir");
        const WindowHandle panel = windows.add(misafir, u"Panel");
        for (int i = 0; i < 5; ++i) {
            windows.add(panel, u"Edit");
        }
        windows.add(panel, u"ComboBox");
        // A record with id 1 and the five column texts the transfer delivers.
        record.setId(1);
        record.setText(columns::kGivenNames, QStringLiteral("AYŞE"));
        record.setText(columns::kSurname, QStringLiteral("ÇELİK"));
        record.setText(columns::kBirthDate, QStringLiteral("12.05.1980"));
        record.setText(columns::kNationality, QStringLiteral("TUR"));
        record.setText(columns::kIdNumber, QStringLiteral("10000000146"));
    }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::EnsureApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Static, so the window tree and record are built once; each input only rewrites
    // PostInfo2.cfg.
    static Desk desk;
    fuzz::WriteFile(QStringLiteral("Config/PostInfo2.cfg"), fuzz::Bytes(data, size));
    // Emptying the recorded operations keeps each input's deliveries apart from the last one's.
    desk.windows.operations().clear();
    try {
        // Sends only when the choice yields a route; otherwise nothing is delivered.
        if (const RouteChoice choice = ChooseTransferRoute(desk.parts); choice.route) {
            choice.route->send(desk.record);
        }
    } catch (const EException&) {
        // The transfer command shows these.
    }
    return 0;
}
