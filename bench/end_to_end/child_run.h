#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

// One run of a program in a child process, measured from spawn to reaping.
struct ChildRun {
    int exitCode = -1; // -1: not started or ended by a signal
    double seconds = 0;
    double cpuSeconds = 0;
    double peakMegabytes = 0; // the child's maximum resident set, as the kernel counted it
};

// Runs program (looked up in PATH) with stdout written to outputFile and stderr to errorFile, and waits.
ChildRun RunChild(const QString& program, const QStringList& arguments, const QString& outputFile,
                  const QString& errorFile);

// One headless reading of the program built with the benchmarks, in a program folder of its own.
struct VizorReading {
    ChildRun run;
    QJsonObject record; // empty when nothing was saved
    QString errors;     // the program's stderr
};

VizorReading ReadWithVizor(const QString& image);
