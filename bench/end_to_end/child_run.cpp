/*
 * Runs programs as child processes through posix_spawnp, with stdout and stderr sent to files, and
 * measures wall time, CPU time and peak resident memory from what wait4 reports. RunChild does all
 * the spawning; RunTesseract and InstallByReading only build argument lists for it. ReadWithVizor
 * gives each reading a fresh temporary program folder, optionally filled first by
 * CopyInstallation. It then reads back the JSON record and the stderr text that the child wrote to
 * files in that folder.
 */
#include "child_run.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

ChildRun RunChild(const QString& program, const QStringList& arguments, const QString& outputFile,
                  const QString& errorFile) {
    // The encoded strings live in bytes, and argv only points into them, so argv is filled after
    // bytes is complete and both must last until the spawn.
    std::vector<QByteArray> bytes{QFile::encodeName(program)};
    for (const QString& argument : arguments) {
        bytes.push_back(QFile::encodeName(argument));
    }
    std::vector<char*> argv;
    for (QByteArray& b : bytes) {
        argv.push_back(b.data());
    }
    argv.push_back(nullptr);
    const QByteArray out = QFile::encodeName(outputFile);
    const QByteArray err = QFile::encodeName(errorFile);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // File descriptors 1 and 2 are opened in the child before it starts, truncating what an
    // earlier run left.
    posix_spawn_file_actions_addopen(&actions, 1, out.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);

    ChildRun run;
    QElapsedTimer timer;
    timer.start();
    pid_t pid = 0;
    // The child inherits this process's environment, so a variable set beforehand, such as
    // OMP_THREAD_LIMIT, reaches it.
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // On a failed spawn the result keeps exit code -1 and zero measurements.
    if (spawned != 0) {
        return run;
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    run.seconds = timer.nsecsElapsed() / 1e9;
    // A child ended by a signal reports -1, the same as one never started.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Seconds and microseconds are summed separately: user 1 s 600000 µs plus system 0 s 500000 µs
    // gives 1 + 1.1 = 2.1 s.
    run.cpuSeconds = usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
                     (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    run.peakMegabytes = usage.ru_maxrss / 1024.0; // kilobytes on Linux
    return run;
}

ChildRun RunTesseract(const QString& image, const QString& folder) {
    return RunChild(QStringLiteral("tesseract"),
                    {image, QStringLiteral("-"), QStringLiteral("-l"), QStringLiteral("tur")},
                    QDir(folder).filePath(QStringLiteral("tesseract.txt")),
                    QDir(folder).filePath(QStringLiteral("tesseract.err")));
}

QString VizorBinary() {
    const QString chosen = qEnvironmentVariable("VIZOR_BENCH_BINARY");
    return chosen.isEmpty() ? QStringLiteral(VIZOR_BINARY) : chosen;
}

void InstallByReading(const QString& image, const QString& folder) {
    RunChild(VizorBinary(),
             {QStringLiteral("--home"), folder, QStringLiteral("--read"), image, QStringLiteral("--json")},
             QDir(folder).filePath(QStringLiteral("first.json")),
             QDir(folder).filePath(QStringLiteral("first.err")));
}

void CopyInstallation(const QString& from, const QString& to) {
    // QFile::copy does not overwrite an existing file, so this relies on the target folder being
    // new.
    QFile::copy(QDir(from).filePath(QStringLiteral("Vizor.Ini")),
                QDir(to).filePath(QStringLiteral("Vizor.Ini")));
    for (const QString& folder : {QStringLiteral("Config"), QStringLiteral("db")}) {
        const QDir source(QDir(from).filePath(folder));
        QDir(to).mkpath(folder);
        // Only plain files directly inside each folder are copied, not subfolders.
        for (const QString& name : source.entryList(QDir::Files)) {
            QFile::copy(source.filePath(name), QDir(to).filePath(folder + QLatin1Char('/') + name));
        }
    }
}

VizorReading ReadWithVizor(const QString& image, const QString& installedFrom) {
    // The folder is deleted when this function returns, so the output files are read before then.
    QTemporaryDir home;
    if (!installedFrom.isEmpty()) {
        CopyInstallation(installedFrom, home.path());
    }
    const QString output = home.filePath(QStringLiteral("record.json"));
    const QString errors = home.filePath(QStringLiteral("errors.txt"));
    VizorReading reading;
    reading.run = RunChild(
        VizorBinary(),
        {QStringLiteral("--home"), home.path(), QStringLiteral("--read"), image, QStringLiteral("--json")},
        output, errors);
    QFile json(output);
    if (json.open(QIODevice::ReadOnly)) {
        // Unreadable or unparsable output leaves the record empty.
        reading.record = QJsonDocument::fromJson(json.readAll()).object();
    }
    QFile text(errors);
    if (text.open(QIODevice::ReadOnly)) {
        reading.errors = QString::fromUtf8(text.readAll()).trimmed();
    }
    return reading;
}
