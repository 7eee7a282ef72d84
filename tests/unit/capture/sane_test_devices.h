#pragma once

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <dlfcn.h>
#include <sane/sane.h>

// SANE unloads its drivers at sane_exit(); a buffer its test driver's reader thread still held then has
// no module to be named by, so LeakSanitizer could not match it in cmake/sanitizers/lsan.supp. Loading
// the driver once more, never to be unloaded, keeps its name in such a report.
inline void keepTestDriverLoaded() {
    Dl_info library{};
    if (dladdr(reinterpret_cast<void*>(&sane_init), &library) == 0 || library.dli_fname == nullptr)
        return;
    QByteArray driver(library.dli_fname);
    driver.truncate(driver.lastIndexOf('/') + 1);
    driver += "sane/libsane-test.so.1";
    dlopen(driver.constData(), RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE);
}

// Points SANE at a configuration folder of our own that enables only its "test" driver with two
// devices, so the tests scan from a real driver without touching the system's configuration.
// Call before the first use of SANE in the process.
inline const QString& UseSaneTestDevices(const QByteArray& picture = "Solid black") {
    static QTemporaryDir dir;
    static const QString path = [&] {
        const auto write = [](const QString& file, const QByteArray& text) {
            QFile out(file);
            out.open(QIODevice::WriteOnly);
            out.write(text);
        };
        write(dir.filePath(QStringLiteral("dll.conf")), "test\n");
        write(dir.filePath(QStringLiteral("test.conf")),
              "number_of_devices 2\nmode Color\ndepth 8\n"
              "resolution_min 1.0\nresolution_max 1200.0\nresolution_quant 1.0\nresolution 50.0\n"
              "test-picture \"" +
                  picture +
                  "\"\n"
                  "tl_x 0.0\ntl_y 0.0\nbr_x 80.0\nbr_y 50.0\n");
        qputenv("SANE_CONFIG_DIR", dir.path().toLocal8Bit());
        keepTestDriverLoaded();
        return dir.path();
    }();
    return path;
}

inline const QString kSaneTestDeviceName = QStringLiteral("Noname frontend-tester");
