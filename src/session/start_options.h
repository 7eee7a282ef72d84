#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// What the command line asks for: vizor [--home DIR] [PICTURE] | vizor [--home DIR] --read FILE --json
// [--pdf FILE] | vizor --help
struct StartOptions {
    QString home;    // program folder; empty: VIZOR_HOME, a portable copy's folder or ~/Vizor
    QString picture; // first plain argument, handed to the scan command
    bool hasPicture = false;
    QStringList readFiles; // headless reading, in order
    bool json = false;
    QString cardPdf;   // with --read: the last saved record's registration card written here as PDF
    bool help = false; // --help, -h: the usage, and nothing else
};

// The usage line printed for --help and after a command line that cannot be used.
QString UsageText();

struct ParsedCommandLine {
    std::optional<StartOptions> options;
    QString error; // Turkish text when the command line cannot be used
};

ParsedCommandLine ParseCommandLine(const QStringList& arguments);

// The program folder with a trailing separator: --home, else VIZOR_HOME, else the executable's folder
// when it is writable and holds "Vizor.Ini" (a portable copy), else "Vizor" in the user's home.
QString ResolveProgramFolder(const StartOptions& options, const QString& executableFolder,
                             const QString& userHome);
