#pragma once

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

// Debian's chromium, headless, with a throw-away profile and remote debugging on a loopback port of
// its own choice (read back from the profile's DevToolsActivePort file), showing one local page.
class HeadlessChromium {
public:
    explicit HeadlessChromium(const QString& pageUrl) {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("chromium"));
        if (program.isEmpty()) {
            failure_ = QStringLiteral("chromium not found (scripts/install-deps installs it)");
            return;
        }
        process_.setProcessChannelMode(QProcess::MergedChannels);
        process_.start(
            program, {QStringLiteral("--headless"), QStringLiteral("--no-sandbox"),
                      QStringLiteral("--disable-gpu"), QStringLiteral("--disable-background-networking"),
                      QStringLiteral("--disable-component-update"), QStringLiteral("--disable-sync"),
                      QStringLiteral("--no-first-run"), QStringLiteral("--user-data-dir=") + profile_.path(),
                      QStringLiteral("--remote-debugging-address=127.0.0.1"),
                      QStringLiteral("--remote-debugging-port=0"), pageUrl});
        QElapsedTimer clock;
        clock.start();
        QFile portFile(profile_.filePath(QStringLiteral("DevToolsActivePort")));
        // Gives up after 30 s, or as soon as the process is not running, checking every 50 ms.
        while (clock.elapsed() < 30000 && process_.state() != QProcess::NotRunning) {
            // Open fails until the file exists, and toInt() is 0 while its first line is still
            // unwritten. Both cases simply retry.
            if (portFile.open(QIODevice::ReadOnly)) {
                const QByteArray port = portFile.readLine().trimmed();
                portFile.close();
                if (port.toInt() > 0) {
                    endpoint_ = QStringLiteral("127.0.0.1:") + QString::fromLatin1(port);
                    return;
                }
            }
            QThread::msleep(50);
        }
        failure_ = QStringLiteral("chromium did not open its DevTools port: ") +
                   QString::fromLocal8Bit(process_.readAll());
    }
    ~HeadlessChromium() {
        process_.kill();
        process_.waitForFinished(5000);
    }

    const QString& failure() const { return failure_; }
    const QString& endpoint() const { return endpoint_; }

private:
    QTemporaryDir profile_;
    QProcess process_;
    QString endpoint_;
    QString failure_;
};
