#include "fuzz_support.h"

#include <QFileInfo>
#include <QGuiApplication>

namespace fuzz {

namespace {
int argc = 1;
char name[] = "vizor_fuzz";
char* argv[] = {name, nullptr};
// Never destroyed: at exit Qt's own globals may be gone before it.
QCoreApplication* application = nullptr;
} // namespace

void EnsureApplication(bool gui) {
    if (application) {
        return;
    }
    if (gui) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        application = new QGuiApplication(argc, argv);
    } else {
        application = new QCoreApplication(argc, argv);
    }
}

QString ProgramFolder() {
    // VIZOR_FUZZ_FOLDER keeps the files for a look afterwards (how the seed files were made).
    static const QString given = qEnvironmentVariable("VIZOR_FUZZ_FOLDER");
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/vizor-fuzz-XXXXXX"));
    return (given.isEmpty() ? folder.path() : given) + QLatin1Char('/');
}

QString WriteFile(const QString& name, const QByteArray& bytes) {
    const QString path = ProgramFolder() + name;
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        file.write(bytes);
    }
    return path;
}

std::pair<QByteArray, QByteArray> SplitInput(const QByteArray& bytes) {
    const QByteArray separator("\n----\n");
    const qsizetype at = bytes.indexOf(separator);
    if (at < 0) {
        return {bytes, QByteArray()};
    }
    return {bytes.left(at), bytes.mid(at + separator.size())};
}

} // namespace fuzz
