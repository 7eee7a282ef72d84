#include <QCoreApplication>
#include <gtest/gtest.h>

// The data module opens databases and the instance channel runs an event loop: both need the
// application object for the whole run.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
