#pragma once

#include <QGuiApplication>
#include <gtest/gtest.h>

// A test suite that renders pages (fonts, painting) without a display: one offscreen application for
// the whole suite.
class OffscreenGuiSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "vizor_test";
        static char* argv[] = {name};
        app_ = new QGuiApplication(argc, argv);
    }
    static void TearDownTestSuite() {
        delete app_;
        app_ = nullptr;
    }

private:
    static inline QGuiApplication* app_ = nullptr;
};
