// Writes the files a new program folder starts from (the zone document definitions and the
// registration card template) into share/vizor of the build, from the same code the program uses to
// complete them, so the installed copies never drift from the program's own defaults.
#include "config/settings.h"
#include "output/card_template_file.h"
#include "reading/mrz_definitions.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: %s SHARE_FOLDER\n", argv[0]);
        return 2;
    }
    const QString folder = QDir(arguments[1]).absolutePath() + QLatin1Char('/');
    QDir().mkpath(folder + QStringLiteral("Config"));
    QFile::remove(folder + QStringLiteral("Config/BarkodluKimlikTanim.cfg"));
    QFile::remove(folder + QStringLiteral("Forms/RegCard.svg"));
    const Settings settings(folder,
                            [](const QString& text) { std::fprintf(stderr, "%s\n", qPrintable(text)); });
    CompleteMrzDefinitions(settings, folder + QStringLiteral("Config/BarkodluKimlikTanim.cfg"));
    CardTemplateFile(folder).load();
    return QFile::exists(folder + QStringLiteral("Forms/RegCard.svg")) ? 0 : 1;
}
