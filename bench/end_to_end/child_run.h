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

// Plain `tesseract IMAGE - -l tur`, the reference every program run is measured against; its text and
// messages go to files in folder.
ChildRun RunTesseract(const QString& image, const QString& folder);

// The program binary built with the benchmarks, or the one VIZOR_BENCH_BINARY names (an earlier build,
// to measure before and after in one run).
QString VizorBinary();

// One headless reading of the program built with the benchmarks, in a program folder of its own.
struct VizorReading {
    ChildRun run;
    QJsonObject record; // empty when nothing was saved
    QString errors;     // the program's stderr
};

// installedFrom: a program folder whose settings, definition files and database are copied into the new
// one first, as on a front desk where Vizor has run before; empty for a first start.
VizorReading ReadWithVizor(const QString& image, const QString& installedFrom = {});

// Reads image once in folder, which is left with the settings, definition files and database of a
// program folder that has been used.
void InstallByReading(const QString& image, const QString& folder);

// Copies the settings file, the "Config" and "db" folders of one program folder into another.
void CopyInstallation(const QString& from, const QString& to);
