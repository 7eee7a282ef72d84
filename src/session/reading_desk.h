#pragma once

#include <memory>

struct AppSettings;
struct CardTemplates;
struct DeskState;
class CardReader;
class ImageSlots;
class MrzReader;
class Prompter;
class ReadingDriver;
class ReadingForm;
class ReadingHost;
class RecordTransfer;
class ScanScreen;
class ScanSession;
class Settings;

// The readers, the reading driver and the scan session, wired one way for every desk: the main
// window, reading without a window, and the tests.
struct ReadingDesk {
    std::unique_ptr<CardReader> cards;
    std::unique_ptr<MrzReader> zones;
    std::unique_ptr<ReadingDriver> driver;
    std::unique_ptr<ScanSession> session;

    ReadingDesk();
    ~ReadingDesk();
};

struct ReadingDeskParts {
    ReadingForm& form;
    ImageSlots& slots;
    const Settings& settings;
    const AppSettings& values;
    const DeskState& state;
    const CardTemplates& templates;
    ReadingHost& host;
    Prompter& prompter;
    ScanScreen& screen;
    RecordTransfer& transfer;
};

std::unique_ptr<ReadingDesk> BuildReadingDesk(const ReadingDeskParts& parts);
