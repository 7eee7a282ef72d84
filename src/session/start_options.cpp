/*
 * Turns the process arguments into start options and picks the program folder. ParseCommandLine
 * walks the arguments once, collecting value options, flags and the first plain argument. It then
 * checks that the options which belong together were given together, and returns either options or
 * an error text, never both. ResolveProgramFolder takes the parsed options and falls back through
 * the environment, a portable copy beside the executable and the user's home. Its result is an
 * absolute path that ends in a slash.
 */
#include "session/start_options.h"

#include <QDir>
#include <QFileInfo>

ParsedCommandLine ParseCommandLine(const QStringList& arguments) {
    StartOptions options;
    // Index 0 is the program's own name and is skipped.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        // A value option as the last argument is reported as an error instead of reading past the
        // end of the list.
        const bool hasValue = i + 1 < arguments.size();
        if (arg == QLatin1String("--home")) {
            if (!hasValue) {
                return {std::nullopt, QStringLiteral("--home bir klasör adı bekliyor.")};
            }
            // The pre-increment consumes the value so it is not parsed again, even when it looks
            // like an option: "--home --json" sets home to "--json".
            options.home = arguments[++i];
        } else if (arg == QLatin1String("--read")) {
            if (!hasValue) {
                return {std::nullopt, QStringLiteral("--read bir resim dosyası bekliyor.")};
            }
            // Repeated --read options append, keeping the order they were given.
            options.readFiles << arguments[++i];
        } else if (arg == QLatin1String("--json")) {
            options.json = true;
        } else if (arg == QLatin1String("--pdf")) {
            if (!hasValue) {
                return {std::nullopt, QStringLiteral("--pdf bir PDF dosyası adı bekliyor.")};
            }
            options.cardPdf = arguments[++i];
        } else if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            options.help = true;
            // Returns at once, so later arguments, even unknown ones, are not checked and the
            // pairing rules below are skipped.
            return {options, QString()};
        } else if (arg.startsWith(QLatin1String("--"))) {
            return {std::nullopt, QStringLiteral("Bilinmeyen seçenek: %1").arg(arg)};
        } else if (!options.hasPicture) {
            // Only the first plain argument is kept; any later ones are dropped without an error.
            options.picture = arg;
            options.hasPicture = true;
        }
    }
    // Both or neither: "--read a.png" alone gives false != true and fails, and so does "--json"
    // with no --read.
    if (options.json != !options.readFiles.isEmpty()) {
        return {std::nullopt, QStringLiteral("--read ve --json birlikte kullanılır.")};
    }
    // A PDF is written only from a headless reading, so --pdf needs at least one --read.
    if (!options.cardPdf.isEmpty() && options.readFiles.isEmpty()) {
        return {std::nullopt, QStringLiteral("--pdf yalnızca --read ile kullanılır.")};
    }
    return {options, QString()};
}

QString UsageText() {
    return QStringLiteral(
        "Kullanım: vizor [--home KLASÖR] [RESİM]\n"
        "         vizor [--home KLASÖR] --read RESİM [--read RESİM ...] --json [--pdf KART.pdf]\n"
        "         vizor --help\n"
        "  --home KLASÖR  program klasörü (yoksa VIZOR_HOME, yoksa ~/Vizor)\n"
        "  --read RESİM   resmi pencere açmadan okur ve kaydeder\n"
        "  --json         kaydedilen kayıtları JSON satırları olarak yazar\n"
        "  --pdf DOSYA    son kaydın kayıt kartını PDF olarak yazar\n"
        "  -h, --help     bu yardımı gösterir\n"
        "Ayrıntılar: man vizor\n");
}

namespace {

// The executable's folder serves as the program folder only for a portable copy: one that can be
// written and already holds its settings file. An installed program (/usr/bin) keeps its data in the
// user's home instead.
bool IsPortableCopy(const QString& executableFolder) {
    // The settings file must already be present, so a writable folder without it still counts as
    // an installed program.
    const QFileInfo folder(executableFolder);
    return !executableFolder.isEmpty() && folder.isDir() && folder.isWritable() &&
           QFileInfo::exists(QDir(executableFolder).filePath(QStringLiteral("Vizor.Ini")));
}

} // namespace

QString ResolveProgramFolder(const StartOptions& options, const QString& executableFolder,
                             const QString& userHome) {
    // Precedence: --home, then the environment variable, then the portable or home fallback.
    QString folder = options.home;
    if (folder.isEmpty()) {
        folder = qEnvironmentVariable("VIZOR_HOME");
    }
    if (folder.isEmpty()) {
        folder = IsPortableCopy(executableFolder) ? executableFolder
                                                  : QDir(userHome).filePath(QStringLiteral("Vizor"));
    }
    // A relative name resolves against the current directory: "--home data" run from /tmp gives
    // "/tmp/data".
    folder = QFileInfo(folder).absoluteFilePath();
    // The separator is added only when it is missing, so "/" stays "/" rather than becoming "//".
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}
