/*
 * Exercises the single-instance hand-over end to end and then the command-line helpers it depends
 * on. The test process listens on the channel named after a temporary program folder, starts the
 * real program binary as a child with --home pointing there and a picture argument, and checks
 * three things: the picture arrives, the child blocks until the listener answers, and it then
 * exits with code 0. The receiver gets each path with an Answer to call when done and a
 * CallerWaiting probe, so an answer can be deferred through the Qt event loop. Because that loop
 * produces the answers, every wait pumps processEvents, and direct handOver calls run on a
 * separate thread.
 */
#include "app/instance_channel.h"
#include "session/start_options.h"
#include "support/temp_home.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTimer>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace {

TEST(InstanceChannel, SecondStartHandsOverItsPictureWaitsForTheScanAndEndsWithoutAWindow) {
    TempHome home;
    InstanceChannel channel;
    // The channel name is derived from the program folder, so the child started with --home
    // home.path() looks for this same name; listen has to succeed before the child starts so that
    // its hand-over finds a listener.
    ASSERT_TRUE(channel.listen(InstanceChannel::channelName(home.path())));
    QStringList received;
    bool scanFinished = false;
    channel.setReceiver(
        [&](const QString& path, InstanceChannel::Answer answer, InstanceChannel::CallerWaiting) {
            received << path;
            // The scan command takes a while; the sender must still be waiting when it ends.
            QTimer::singleShot(300, [&scanFinished, answer] {
                scanFinished = true;
                // An empty text is the success answer; a non-empty one reaches the sender as its
                // error, as the program-folder test below shows.
                answer(QString());
            });
        });

    // Blanks and non-ASCII letters check that the argument crosses the process boundary and the
    // channel unchanged, since received is compared with it exactly.
    const QString picture = QStringLiteral("/tmp/misafir kimliği ş.jpg");
    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the child start as a Qt GUI program without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    second.setProcessEnvironment(env);
    second.start(QStringLiteral(VIZOR_BINARY), {QStringLiteral("--home"), home.path(), picture});
    ASSERT_TRUE(second.waitForStarted());

    bool exitedBeforeScanFinished = false;
    // The finished signal is only delivered while this thread pumps events; if the child quit
    // before the timer fired, scanFinished would still be false here.
    QObject::connect(&second, &QProcess::finished, [&] { exitedBeforeScanFinished = !scanFinished; });
    QElapsedTimer timer;
    timer.start();
    // processEvents both serves the channel connection and fires the 300 ms timer; the 60 s cap
    // keeps a hung child from stalling the suite, and the assertion below then prints its standard
    // error.
    while (second.state() != QProcess::NotRunning && timer.elapsed() < 60000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    ASSERT_EQ(second.state(), QProcess::NotRunning) << second.readAllStandardError().toStdString();
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    EXPECT_EQ(received, QStringList{picture});
    EXPECT_FALSE(exitedBeforeScanFinished);
    // The second start never built its main window: the data module would have made these folders.
    EXPECT_FALSE(QDir(home.file(QStringLiteral("temp"))).exists());
    EXPECT_FALSE(QDir(home.file(QStringLiteral("Config"))).exists());
}

// A second start stopped before its turn came (a hotel system's time-out) no longer waits; the one
// beside it still does and gets its answer.
TEST(InstanceChannel, TellsWhetherTheSenderStillWaits) {
    TempHome home;
    InstanceChannel channel;
    ASSERT_TRUE(channel.listen(InstanceChannel::channelName(home.path())));
    // Keyed by path so each sender's answer and probe can be picked out whatever the arrival
    // order; the functors are stored, not called, so both children stay blocked.
    QMap<QString, std::pair<InstanceChannel::Answer, InstanceChannel::CallerWaiting>> received;
    channel.setReceiver([&](const QString& path, InstanceChannel::Answer answer,
                            InstanceChannel::CallerWaiting callerWaiting) {
        received.insert(path, {std::move(answer), std::move(callerWaiting)});
    });
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess stopped;
    QProcess waiting;
    for (auto [sender, picture] :
         {std::pair{&stopped, "/tmp/durduruldu.png"}, std::pair{&waiting, "/tmp/bekliyor.png"}}) {
        sender->setProcessEnvironment(env);
        sender->start(QStringLiteral(VIZOR_BINARY),
                      {QStringLiteral("--home"), home.path(), QString::fromLatin1(picture)});
        ASSERT_TRUE(sender->waitForStarted());
    }
    QElapsedTimer timer;
    timer.start();
    // Only the arrival of both paths is awaited; the answers stay held back so the probes can be
    // asked while both children are alive.
    while (received.size() < 2 && timer.elapsed() < 60000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    ASSERT_EQ(received.size(), 2);
    // The stored CallerWaiting is called as a function and reports whether that sender is still
    // waiting.
    EXPECT_TRUE(received[QStringLiteral("/tmp/durduruldu.png")].second());
    stopped.kill();
    // waitForFinished makes sure the killed process has ended before its probe is asked again.
    ASSERT_TRUE(stopped.waitForFinished());
    EXPECT_FALSE(received[QStringLiteral("/tmp/durduruldu.png")].second());
    EXPECT_TRUE(received[QStringLiteral("/tmp/bekliyor.png")].second());
    // Answering the remaining sender with an empty text lets it exit normally with code 0.
    received[QStringLiteral("/tmp/bekliyor.png")].first(QString());
    while (waiting.state() != QProcess::NotRunning && timer.elapsed() < 60000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    EXPECT_EQ(waiting.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(waiting.exitCode(), 0);
}

TEST(InstanceChannel, NobodyListening) {
    // No process listens under this name, so handOver returns with delivered false instead of
    // blocking.
    EXPECT_FALSE(InstanceChannel::handOver(QStringLiteral("x"), QStringLiteral("vizor-test-nobody-listens"))
                     .delivered);
}

// Each program folder has its own rendezvous, so a start with another folder never feeds a picture to
// an instance working on another database; the failure of the scan reaches the sender.
TEST(InstanceChannel, TheProgramFolderChoosesTheInstanceAndAFailureIsAnswered) {
    TempHome a;
    TempHome b;
    // Distinct folders give distinct names, and a trailing "./" leaves the name as it is, so the
    // path is normalised before the name is made from it.
    EXPECT_NE(InstanceChannel::channelName(a.path()), InstanceChannel::channelName(b.path()));
    EXPECT_EQ(InstanceChannel::channelName(a.path()),
              InstanceChannel::channelName(a.path() + QStringLiteral("./")));
    const QString link = b.file(QStringLiteral("a-link"));
    // A symbolic link inside b points at a; the expectation holds only if the name is made from
    // the resolved target rather than the text of the path.
    ASSERT_TRUE(QFile::link(a.path(), link));
    EXPECT_EQ(InstanceChannel::channelName(link), InstanceChannel::channelName(a.path()))
        << "a --home through a link reaches the instance on the same database";

    InstanceChannel channel;
    ASSERT_TRUE(channel.listen(InstanceChannel::channelName(a.path())));
    channel.setReceiver(
        [](const QString& path, InstanceChannel::Answer answer, InstanceChannel::CallerWaiting) {
            // Answers at once with a non-empty error text built from the path, so the sender gets
            // delivered true together with that error.
            answer(QStringLiteral("Resim dosyası bulunamadı: ") + path);
        });
    // The sender blocks; the listener answers from this thread's loop, so the sender runs on another.
    InstanceChannel::HandOverResult toB;
    InstanceChannel::HandOverResult toA;
    // finished is atomic because the sender thread sets it while this thread polls it; toB and toA
    // are read only after join, which orders their writes before the reads.
    std::atomic<bool> finished{false};
    std::thread sender([&] {
        // Nothing listens on b's name, so this call comes back undelivered before a's listener is
        // tried.
        toB = InstanceChannel::handOver(QStringLiteral("/x/yok.png"), InstanceChannel::channelName(b.path()));
        toA = InstanceChannel::handOver(QStringLiteral("/x/yok.png"), InstanceChannel::channelName(a.path()));
        finished = true;
    });
    QElapsedTimer timer;
    timer.start();
    while (!finished && timer.elapsed() < 20000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    sender.join();
    EXPECT_FALSE(toB.delivered);
    EXPECT_TRUE(toA.delivered);
    EXPECT_EQ(toA.error, QStringLiteral("Resim dosyası bulunamadı: /x/yok.png"));
}

TEST(CommandLine, Options) {
    struct Case {
        QStringList args;
        bool ok;
        QString home, picture;
        QStringList readFiles;
        bool json;
    };
    // Each case gives the arguments after the program name and the expected result. Two arguments
    // after --home, "a.jpg b.jpg", keep only the first as the picture. --read without --json is
    // rejected, and so is --json alone. A lone --home lacks its value, and an unknown option
    // fails; every rejection must carry a non-empty error.
    const Case cases[] = {
        {{}, true, {}, {}, {}, false},
        {{QStringLiteral("--home"), QStringLiteral("/srv/v"), QStringLiteral("a.jpg"),
          QStringLiteral("b.jpg")},
         true,
         QStringLiteral("/srv/v"),
         QStringLiteral("a.jpg"),
         {},
         false},
        {{QStringLiteral("--read"), QStringLiteral("k.png"), QStringLiteral("--read"),
          QStringLiteral("a.png"), QStringLiteral("--json")},
         true,
         {},
         {},
         {QStringLiteral("k.png"), QStringLiteral("a.png")},
         true},
        {{QStringLiteral("--read"), QStringLiteral("k.png")}, false, {}, {}, {}, false},
        {{QStringLiteral("--json")}, false, {}, {}, {}, false},
        {{QStringLiteral("--home")}, false, {}, {}, {}, false},
        {{QStringLiteral("--bilinmeyen")}, false, {}, {}, {}, false},
    };
    for (const Case& c : cases) {
        // The program name is put in front because ParseCommandLine takes the whole argument list,
        // program name included.
        const ParsedCommandLine parsed = ParseCommandLine(QStringList{QStringLiteral("vizor")} + c.args);
        ASSERT_EQ(parsed.options.has_value(), c.ok) << c.args.join(QLatin1Char(' ')).toStdString();
        if (!c.ok) {
            EXPECT_FALSE(parsed.error.isEmpty());
            continue;
        }
        EXPECT_EQ(parsed.options->home, c.home);
        EXPECT_EQ(parsed.options->picture, c.picture);
        EXPECT_EQ(parsed.options->hasPicture, !c.picture.isEmpty());
        EXPECT_EQ(parsed.options->readFiles, c.readFiles);
        EXPECT_EQ(parsed.options->json, c.json);
    }
    // Asking for help is never a picture nor an error, wherever it stands.
    for (const QStringList& args :
         {QStringList{QStringLiteral("--help")}, QStringList{QStringLiteral("-h")},
          QStringList{QStringLiteral("--read"), QStringLiteral("k.png"), QStringLiteral("-h")}}) {
        // With -h after --read k.png the result is still help without an error, although --read
        // k.png alone is rejected in the table above.
        const ParsedCommandLine parsed = ParseCommandLine(QStringList{QStringLiteral("vizor")} + args);
        ASSERT_TRUE(parsed.options.has_value()) << args.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(parsed.options->help);
        EXPECT_FALSE(parsed.options->hasPicture);
    }
    EXPECT_TRUE(UsageText().startsWith(QStringLiteral("Kullanım: vizor")));
    EXPECT_FALSE(ParseCommandLine({QStringLiteral("vizor"), QStringLiteral("--pdf"), QStringLiteral("k.pdf")})
                     .options.has_value())
        << "a card needs a reading";
}

// --home, then VIZOR_HOME, then a portable copy's own folder, else ~/Vizor: an installed program's
// folder (/usr/bin) is neither writable nor holds a settings file.
TEST(CommandLine, ProgramFolderOfAnInstalledAndAPortableCopy) {
    TempHome portable, plain, user;
    portable.write(QStringLiteral("Vizor.Ini"), QByteArray());
    // chopped(1) drops the trailing slash of the temporary folder's path; the folder holds no
    // settings file, so it behaves like an installed program's folder.
    const QString installed = plain.path().chopped(1);
    const QString userHome = user.path().chopped(1);
    StartOptions withHome;
    withHome.home = QStringLiteral("/srv/vizor");
    const StartOptions none;
    // VIZOR_HOME is cleared first so the environment of the run cannot sway the next four results,
    // each of which ends in a slash.
    qunsetenv("VIZOR_HOME");
    EXPECT_EQ(ResolveProgramFolder(withHome, installed, userHome), QStringLiteral("/srv/vizor/"));
    EXPECT_EQ(ResolveProgramFolder(none, portable.path(), userHome), portable.path());
    EXPECT_EQ(ResolveProgramFolder(none, installed, userHome), user.path() + QStringLiteral("Vizor/"));
    EXPECT_EQ(ResolveProgramFolder(none, QStringLiteral("/nonexistent/bin"), userHome),
              user.path() + QStringLiteral("Vizor/"));
    // Once VIZOR_HOME is set, it outranks the portable copy's own folder, but --home still
    // outranks it.
    qputenv("VIZOR_HOME", "/srv/desk");
    EXPECT_EQ(ResolveProgramFolder(none, portable.path(), userHome), QStringLiteral("/srv/desk/"));
    EXPECT_EQ(ResolveProgramFolder(withHome, portable.path(), userHome), QStringLiteral("/srv/vizor/"));
    // Cleared again so later tests in the same process start without it.
    qunsetenv("VIZOR_HOME");
}

} // namespace
