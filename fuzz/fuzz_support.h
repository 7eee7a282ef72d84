#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

// What every fuzz target shares: one application object and one throw-away program folder for the
// whole run, and the fuzzer's bytes written into a file of that folder, since the program's readers
// take a path.
namespace fuzz {

// Makes the application object once; a target that draws or reads pictures asks for a GUI one.
void EnsureApplication(bool gui = false);

// The run's program folder, ending with "/": a temporary folder, or $VIZOR_FUZZ_FOLDER when set.
QString ProgramFolder();

// Writes bytes to name below the program folder (folders made as needed) and returns its full path.
QString WriteFile(const QString& name, const QByteArray& bytes);

inline QByteArray Bytes(const std::uint8_t* data, std::size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// Splits the input at its first line "----": the part before it and the part after (empty when the
// separator is missing), so one input can carry two files.
std::pair<QByteArray, QByteArray> SplitInput(const QByteArray& bytes);

} // namespace fuzz
