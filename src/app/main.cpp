#include "app/headless_reading.h"
#include "app/instance_channel.h"
#include "app/start_options.h"
#include "app/tfzidizazodo3.h"
#include "config/settings.h"
#include "form/app_title.h"

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QMessageBox>
#include <cstdio>

namespace {

void showPlainMessage(const QString& text) {
    QMessageBox::warning(nullptr, kApplicationTitle, text);
}

} // namespace

// Headless reading needs no display: it runs on a core application and reports on stderr.
int runHeadless(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Vizor"));
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    const StartOptions options = *ParseCommandLine(QCoreApplication::arguments()).options;
    const QString programFolder = ResolveProgramFolder(options, QCoreApplication::applicationDirPath());
    QDir().mkpath(programFolder);
    Settings(programFolder, [](const QString& text) { std::fprintf(stderr, "%s\n", qPrintable(text)); })
        .ReadSetting(kMainSettings, QStringLiteral("Common"), QStringLiteral("Tarih Ayiraci"),
                     QStringLiteral("."));
    return RunHeadlessReading(programFolder, options.readFiles);
}

int main(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    const ParsedCommandLine parsed = ParseCommandLine(arguments);
    if (!parsed.options) {
        std::fprintf(
            stderr,
            "%s\nKullanım: vizor [--home KLASÖR] [RESİM] | vizor [--home KLASÖR] --read RESİM ... --json\n",
            qPrintable(parsed.error));
        return 2;
    }
    if (!parsed.options->readFiles.isEmpty()) {
        return runHeadless(argc, argv);
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vizor"));
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    const StartOptions& options = *parsed.options;
    const QString programFolder = ResolveProgramFolder(options, QApplication::applicationDirPath());
    QDir().mkpath(programFolder);

    // The first access creates "Vizor.Ini" when it is missing.
    Settings(programFolder, showPlainMessage)
        .ReadSetting(kMainSettings, QStringLiteral("Common"), QStringLiteral("Tarih Ayiraci"),
                     QStringLiteral("."));

    if (InstanceChannel::handOver(options.picture)) {
        return 0;
    }

    TFZidizaZodo3 window(options, programFolder);
    // Listen only once the window can take a hand-over, so no request meets an empty receiver.
    InstanceChannel channel;
    channel.setReceiver([&window](const QString& path, std::function<void()> done) {
        window.receiveHandOver(path, std::move(done));
    });
    channel.listen();
    window.show();
    return QApplication::exec();
}
