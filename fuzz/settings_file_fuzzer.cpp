// The main settings file "Vizor.Ini" as the program reads it at start-up: decoded (UTF-8, UTF-16 with or
// without a mark, code page 1254), split into sections and keys, each key read by the start-up readers
// with its default written back when missing.
#include "config/app_settings.h"
#include "config/ini_file.h"
#include "config/settings.h"
#include "core/eexception.h"
#include "fuzz_support.h"

#include <QSize>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::EnsureApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString path = fuzz::WriteFile(QStringLiteral("Vizor.Ini"), fuzz::Bytes(data, size));
    Settings settings(fuzz::ProgramFolder());
    AppSettings values;
    AppSettingsReader reader(settings, values);
    // The readers that make folders are left out: a fuzzed folder path must not reach the disk.
    try {
        reader.readTransferKeystrokes();
        reader.buildLocalConnectionDefault();
        reader.readWebTransferFlag();
        reader.readTargetForms();
        reader.readReservationKeys();
        reader.readReferenceBands();
        reader.readCommonFlags();
        reader.readScannerAndUser();
        reader.readWindowKeys(QSize(873, 672));
        reader.readReadingKeys();
        reader.readOcrEngineKeys();
        reader.autoBackupEnabled();
    } catch (const EException&) {
        // Start-up shows these and ends.
    }

    // The same file after the readers completed it, walked as the settings window does.
    QString error;
    if (const auto ini = IniFile::load(path, &error)) {
        for (const QString& section : ini->sections()) {
            for (const auto& [key, value] : ini->entries(section)) {
                ini->value(section, key);
            }
        }
        IniFile::fromText(ini->text());
    }
    return 0;
}
