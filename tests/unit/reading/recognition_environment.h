#pragma once

#include "ocr/ocr_engine.h"

#include <QGuiApplication>
#include <gtest/gtest.h>
#include <memory>

// The OCR engine and a GUI application object, loaded once for a whole test program that recognises
// real images. Register it with ::testing::AddGlobalTestEnvironment.
class RecognitionEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app_ = std::make_unique<QGuiApplication>(argc_, argv_);
        QString message;
        ASSERT_TRUE(engine.Load(OcrEngine::DefaultDataFolder(), QString(), &message))
            << message.toStdString();
    }
    void TearDown() override {
        engine.Shutdown();
        app_.reset();
    }

    static inline OcrEngine engine;

private:
    int argc_ = 1;
    char name_[32] = "recognition_tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QGuiApplication> app_;
};
