#pragma once

#include "session/app_state.h"

#include <QObject>
#include <QString>
#include <deque>
#include <functional>
#include <vector>

struct AppSettings;
struct DeskState;
class ImageSlots;
class Prompter;
class ReadingForm;
class ReadingPipeline;
class RecordTransfer;
class ScanScreen;

// The scan flow of the desk, apart from any window: one queue for everything that reads, rereads or
// saves, the scan command's decisions (intake, reading or storing only, the transfer after it), the
// hotkey's transfer rule, and the one application state every command follows.
class ScanSession : public QObject {
    Q_OBJECT
public:
    struct Parts {
        ReadingForm& form;
        ImageSlots& slots;
        ReadingPipeline& reading;
        Prompter& prompter;
        ScanScreen& screen;
        RecordTransfer& transfer;
        const AppSettings& values;
        const DeskState& state;
    };
    explicit ScanSession(Parts parts, QObject* parent = nullptr);

    // Called when a request has been dealt with, with the error that ended it (empty when none), before
    // the error is shown, so a waiting second start learns the outcome at once.
    using Done = std::function<void(const QString& error)>;

    // The scan command for a picture (empty: the scanner, or the chooser when "Dosyadan Seç" is down).
    // Runs at once when the desk is ready; otherwise waits its turn.
    void requestScan(const QString& path, Done done = {});
    // "Tekrar Oku": reads the stored side images again.
    void requestReread(Done done = {});
    // "Kaydet": saves the form as it stands.
    void requestSave(Done done = {});
    // "Aktar": hands the record on screen to the target software.
    void requestTransfer(Done done = {});
    // The global hotkey: a scan, then the transfer and minimising for a listed document type.
    void hotkeyPressed();
    // A second start's picture. One whose sender no longer waits when its turn comes is not read (a
    // sender that retries after a time-out would otherwise get two records); one whose sender goes
    // while it is read is finished and saved.
    // Hand-overs that fail while others wait (a drop of several files, the pages of one file, a queue
    // of second starts) are told in one message once the queue is empty, each by its shownName (the
    // path when empty) with its reason; the others are read meanwhile.
    void receiveHandOver(const QString& path, Done done, std::function<bool()> callerWaiting = {},
                         const QString& shownName = {});

    // The ribbon's toggles the scan command decides by.
    void setPictureFromFile(bool on) { pictureFromFile_ = on; }
    void setSaveOnly(bool on) { saveOnly_ = on; }
    bool pictureFromFile() const { return pictureFromFile_; }
    bool saveOnly() const { return saveOnly_; }

    AppState state() const { return state_; }
    // Once closing, nothing new starts.
    void beginClosing();

Q_SIGNALS:
    void stateChanged(AppState state);
    void scanCommandStarted(const QString& path);
    void scanCommandFinished(const QString& path);

private:
    struct Request {
        std::function<void()> run;
        Done done;
        // Set for a hand-over: the name its failure is listed under.
        QString gatherAs;
    };
    struct Failure {
        QString name;
        QString reason;
    };
    // The failures of hand-overs, told in one message when the queue has run empty.
    void tellFailures();
    void enqueue(Request request);
    void setState(AppState state);
    void scanCommand(const QString& path);
    // True when the working image holds the new page.
    bool intake(const QString& path);
    void transfer();

    Parts p_;
    AppState state_ = AppState::Ready;
    std::deque<Request> pending_;
    std::vector<Failure> failures_;
    bool running_ = false;
    bool pictureFromFile_ = false;
    bool saveOnly_ = false;
};
