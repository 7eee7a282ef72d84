/*
 * Launches a headless browser as a child process for the tests, with its profile in a temporary
 * directory of its own, and blocks in the constructor until the browser reports the loopback
 * debugging endpoint it opened. After construction exactly one of failure() and endpoint() is
 * non-empty, so a caller checks failure() before using endpoint(). The destructor kills the
 * browser and waits for it. Because profile_ is declared before process_, the profile directory is
 * removed only after the process object is gone.
 */
#pragma once

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

// Debian's chromium, headless, with a throw-away profile and remote debugging on a loopback port of
// its own choice (read back from the profile's DevToolsActivePort file), showing one local page.
class HeadlessChromium {
public:
    explicit HeadlessChromium(const QString& pageUrl) {
        // findExecutable searches PATH. An empty result means there is no browser: the constructor
        // returns with only failure_ set and nothing started.
        const QString program = QStandardPaths::findExecutable(QStringLiteral("chromium"));
        if (program.isEmpty()) {
            failure_ = QStringLiteral("chromium not found (scripts/install-deps installs it)");
            return;
        }
        // Merged channels put the browser's stderr into the same buffer, so the failure message
        // below carries whatever it printed that was read.
        process_.setProcessChannelMode(QProcess::MergedChannels);
        // Port 0 makes chromium pick a free port itself and write it to DevToolsActivePort inside
        // the user-data-dir, which is why that file in the profile is polled next.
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
        // Polls every 50 ms for up to 30 s, and stops early if the browser exits or never started
        // (state NotRunning).
        while (clock.elapsed() < 30000 && process_.state() != QProcess::NotRunning) {
            // The file may not exist yet, or may exist before its first line is written. Either
            // way, open fails or toInt() gives 0, and the loop tries again. Only the first line is
            // read.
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
        // Kills rather than asking the browser to quit, then waits up to 5 s so the process has
        // exited before the temporary profile is deleted.
        process_.kill();
        process_.waitForFinished(5000);
    }

    const QString& failure() const { return failure_; }
    const QString& endpoint() const { return endpoint_; }

private:
    // Declared first so it exists before the browser starts and is destroyed after process_, that
    // is, after the kill.
    QTemporaryDir profile_;
    QProcess process_;
    QString endpoint_;
    QString failure_;
};

// Debian's firefox-esr, headless, with a throw-away profile that keeps it off the network, and
// WebDriver BiDi on a loopback port of its own choice (read from its start-up message).
class HeadlessFirefox {
public:
    explicit HeadlessFirefox(const QString& pageUrl) {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("firefox-esr"));
        if (program.isEmpty()) {
            failure_ = QStringLiteral("firefox-esr not found (scripts/install-deps installs it)");
            return;
        }
        // user.js in the profile directory is written before launch. If it cannot be opened, the
        // browser still starts, just without these preferences.
        QFile prefs(profile_.filePath(QStringLiteral("user.js")));
        if (prefs.open(QIODevice::WriteOnly)) {
            // Each preference turns off a background service, telemetry or update check, and the
            // remote settings server is pointed at a loopback address, so the headless instance
            // stays off the network.
            for (const char* pref : {R"(user_pref("services.settings.server", "http://127.0.0.1:9/");)",
                                     R"(user_pref("app.normandy.enabled", false);)",
                                     R"(user_pref("network.connectivity-service.enabled", false);)",
                                     R"(user_pref("browser.safebrowsing.update.enabled", false);)",
                                     R"(user_pref("app.update.disabledForTesting", true);)",
                                     R"(user_pref("datareporting.policy.dataSubmissionEnabled", false);)",
                                     R"(user_pref("toolkit.telemetry.enabled", false);)",
                                     R"(user_pref("network.captive-portal-service.enabled", false);)",
                                     R"(user_pref("extensions.update.enabled", false);)"}) {
                prefs.write(pref);
                prefs.write("\n");
            }
            prefs.close();
        }
        process_.setProcessChannelMode(QProcess::MergedChannels);
        // --no-remote keeps the launch from being handed to an already running instance. Port 0
        // lets it choose the BiDi port, which it announces only in its output.
        process_.start(program, {QStringLiteral("--headless"), QStringLiteral("--no-remote"),
                                 QStringLiteral("--profile"), profile_.path(),
                                 QStringLiteral("--remote-debugging-port=0"), pageUrl});
        const QRegularExpression listening(
            QStringLiteral("WebDriver BiDi listening on (ws://127\\.0\\.0\\.1:\\d+)"));
        // Output is accumulated and all of it is re-matched each round, because the announcing
        // line can arrive split over several reads.
        QByteArray output;
        QElapsedTimer clock;
        clock.start();
        // Waits up to 60 s in slices of at most 200 ms, and ends early once the process is not
        // running.
        while (clock.elapsed() < 60000 && process_.state() != QProcess::NotRunning) {
            process_.waitForReadyRead(200);
            output += process_.readAll();
            const auto match = listening.match(QString::fromLocal8Bit(output));
            if (match.hasMatch()) {
                // The captured ws address gets /session on its end; for example, a match on port
                // 41000 becomes that address followed by /session.
                endpoint_ = match.captured(1) + QStringLiteral("/session");
                return;
            }
        }
        // On timeout or early exit, the message includes everything read from the browser so far.
        failure_ =
            QStringLiteral("firefox-esr did not open its BiDi port: ") + QString::fromLocal8Bit(output);
    }
    ~HeadlessFirefox() {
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
