#include "crash_run.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

// A few kills of the program while it reads and while it writes its backup (bench/crash_safety runs a
// thousand): every record it printed is stored as printed with its images, and no kill breaks the
// database or the last whole backup.
TEST(CrashSafety, KillsWhileReadingAndBackingUpLoseNothing) {
    TempHome home;
    CrashOptions options;
    options.vizor = QStringLiteral(VIZOR_BINARY);
    options.backupTool = QStringLiteral(BACKUP_TOOL);
    options.home = home.path();
    options.pictures = {QStringLiteral(VIZOR_SOURCE_DIR "/tests/fixtures/images/passport_td3.png"),
                        QStringLiteral(VIZOR_SOURCE_DIR "/tests/fixtures/images/card_front.png")};
    options.readings = 10;
    options.picturesPerRun = 2;
    options.backupKills = 3;
    options.fillerMegabytes = 8;
    CrashFigures figures;
    RunReadingsUnderKills(options, figures, [](const QString&) {});
    RunBackupsUnderKills(options, figures, [](const QString&) {});
    EXPECT_EQ(figures.problems, QStringList());
    EXPECT_GE(figures.kills, 1) << "a kill drawn past a run's end finds it finished";
    EXPECT_GE(figures.recordsChecked, 2) << "the runs left to finish printed their records";
    EXPECT_EQ(figures.recordsLost, 0);
    EXPECT_EQ(figures.backupKills, 3);
    EXPECT_GE(figures.backupsChecked, 1);
}
