#include "app/headless_reading.h"
#include "app/instance_link.h"
#include "app/platform_factory.h"
#include "app/qt_translations.h"
#include "config/default_files.h"
#include "config/private_files.h"
#include "config/settings.h"
#include "core/app_title.h"
#include "ocr/time_limited_work.h"
#include "session/start_options.h"
#include "ui/main_window.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QMessageBox>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <unistd.h>

namespace {

void showPlainMessage(const QString& text) {
    QMessageBox::warning(nullptr, kApplicationTitle, text);
}

// A program folder that cannot be written is said once by the start-up; the first settings read would
// only say it again for "Vizor.Ini".
Settings::ErrorSink unlessReadOnly(const QString& programFolder, Settings::ErrorSink sink) {
    return ::access(QFile::encodeName(programFolder).constData(), W_OK) == 0 ? std::move(sink)
                                                                             : Settings::ErrorSink{};
}

// A new program folder starts from the installed default files (definitions, card template).
void prepareProgramFolder(const QString& programFolder, const std::function<void(const QString&)>& say) {
    QDir().mkpath(programFolder);
    const QString failure = CopyDefaultFilesIntoNewFolder(
        DefaultFilesFolder(QCoreApplication::applicationDirPath()), programFolder);
    if (!failure.isEmpty()) {
        say(failure);
    }
}

void printLine(const QString& text) {
    std::fprintf(stderr, "%s\n", qPrintable(text));
}

} // namespace

// Headless reading needs no display: it runs on a core application and reports on stderr. A card written
// as PDF measures its texts with the fonts, which need a GUI application: one without a screen.
int runHeadless(int argc, char** argv, bool measuresFonts) {
    AttachToStartingConsole();
    if (measuresFonts && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    const std::unique_ptr<QCoreApplication> app = measuresFonts
                                                      ? std::make_unique<QGuiApplication>(argc, argv)
                                                      : std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Vizor"));
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    const StartOptions options = *ParseCommandLine(QCoreApplication::arguments()).options;
    const QString programFolder =
        ResolveProgramFolder(options, QCoreApplication::applicationDirPath(), DefaultProgramFolderParent());
    prepareProgramFolder(programFolder, printLine);
    Settings(programFolder, unlessReadOnly(programFolder, printLine))
        .ReadSetting(kMainSettings, QStringLiteral("Common"), QStringLiteral("Tarih Ayiraci"),
                     QStringLiteral("."));
    return RunHeadlessReading(programFolder, options.readFiles, options.cardPdf);
}

// The desk's window; a picture given when another instance runs is handed over to it instead.
int runWindow(int& argc, char** argv, const StartOptions& options) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vizor"));
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    LoadQtTranslations(app);
    const QString programFolder =
        ResolveProgramFolder(options, QApplication::applicationDirPath(), DefaultProgramFolderParent());
    prepareProgramFolder(programFolder, showPlainMessage);

    // The first access creates "Vizor.Ini" when it is missing.
    Settings(programFolder, unlessReadOnly(programFolder, showPlainMessage))
        .ReadSetting(kMainSettings, QStringLiteral("Common"), QStringLiteral("Tarih Ayiraci"),
                     QStringLiteral("."));

    // The running instance has a working folder of its own: a relative path is made whole here.
    const QString picture =
        options.picture.isEmpty() ? QString() : QFileInfo(options.picture).absoluteFilePath();
    const std::unique_ptr<InstanceLink> instances = CreateInstanceLink(programFolder);
    const InstanceChannel::HandOverResult handedOver = instances->handOver(picture);
    if (handedOver.delivered) {
        if (!handedOver.error.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(handedOver.error));
            return 1;
        }
        return 0;
    }

    MainWindow window(options, programFolder, CreatePlatformParts());
    // Listen only once the window can take a hand-over, so no request meets an empty receiver.
    instances->listen([&window](const QString& path, InstanceChannel::Answer answer,
                                InstanceChannel::CallerWaiting callerWaiting) {
        window.receiveHandOver(path, std::move(answer), std::move(callerWaiting));
    });
    window.show();
    const int exitCode = QApplication::exec();
    if (AbandonedWorksRunning() > 0) {
        // A recognition left behind by its time limit holds the engine and may never end; the records
        // are committed, so the program ends without waiting for it.
        std::_Exit(exitCode);
    }
    return exitCode;
}

int main(int argc, char** argv) {
    // Everything the program writes (settings, records, pictures, backups) is the guests' data.
    MakeNewFilesPrivate();
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    const ParsedCommandLine parsed = ParseCommandLine(arguments);
    if (!parsed.options) {
        std::fprintf(stderr, "%s\n%s", qPrintable(parsed.error), qPrintable(UsageText()));
        return 2;
    }
    if (parsed.options->help) {
        std::fputs(qPrintable(UsageText()), stdout);
        return 0;
    }
    if (!parsed.options->readFiles.isEmpty()) {
        return runHeadless(argc, argv, !parsed.options->cardPdf.isEmpty());
    }

    return runWindow(argc, argv, *parsed.options);
}
