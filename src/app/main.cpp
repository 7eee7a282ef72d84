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

int readHeadless(const StartOptions&) {
    std::fputs("{\"error\": \"Belge okuma bu sürümde henüz yok.\"}\n", stdout);
    return 3;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vizor"));
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));

    const ParsedCommandLine parsed = ParseCommandLine(QApplication::arguments());
    if (!parsed.options) {
        std::fprintf(
            stderr,
            "%s\nKullanım: vizor [--home KLASÖR] [RESİM] | vizor [--home KLASÖR] --read RESİM --json\n",
            qPrintable(parsed.error));
        return 2;
    }
    const StartOptions& options = *parsed.options;
    const QString programFolder = ResolveProgramFolder(options, QApplication::applicationDirPath());
    QDir().mkpath(programFolder);

    // The first access creates "Vizor.Ini" when it is missing.
    Settings(programFolder, showPlainMessage)
        .ReadSetting(kMainSettings, QStringLiteral("Common"), QStringLiteral("Tarih Ayiraci"),
                     QStringLiteral("."));

    if (!options.readFile.isEmpty()) {
        return readHeadless(options);
    }
    if (InstanceChannel::handOver(options.picture)) {
        return 0;
    }

    InstanceChannel channel;
    channel.listen();
    TFZidizaZodo3 window(options, programFolder);
    channel.setReceiver([&window](const QString& path, std::function<void()> done) {
        window.receiveHandOver(path, std::move(done));
    });
    window.show();
    return QApplication::exec();
}
