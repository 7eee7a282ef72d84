#pragma once

#include "app/platform_factory.h"
#include "support/temp_home.h"
#include "ui/main_window.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTest>
#include <memory>

// A main window on the test's program folder, shown: the global hotkey off, then the given settings
// lines (they continue the "Common" section unless they open another).
inline std::unique_ptr<MainWindow> OpenMainWindow(TempHome& home, const QByteArray& extraSettings = {}) {
    home.write(QStringLiteral("Vizor.Ini"),
               "[Common]\nGlobal Key (Ins:0 CtrALtT:1 CtrW:2 CtrlS:3)=-1\n" + extraSettings);
    auto window = std::make_unique<MainWindow>(StartOptions{}, home.path(), CreatePlatformParts());
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get())) {
        qWarning("window not exposed");
    }
    return window;
}

// A picture file below the program folder, its folders made.
inline QString WritePicture(TempHome& home, const QString& name, const QImage& image) {
    const QString path = home.file(name);
    QDir().mkpath(QFileInfo(path).path());
    if (!image.save(path)) {
        qWarning("picture not written");
    }
    return path;
}
