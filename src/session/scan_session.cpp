#include "session/scan_session.h"

#include "capture/archive_files.h"
#include "capture/image_intake.h"
#include "capture/image_operations.h"
#include "config/app_settings.h"
#include "core/desk_state.h"
#include "core/edit_names.h"
#include "core/eexception.h"
#include "core/image_slots.h"
#include "core/prompter.h"
#include "core/reading_form.h"
#include "session/reading_cancelled.h"
#include "session/reading_pipeline.h"
#include "session/scan_screen.h"
#include "session/service_outcomes.h"
#include "transfer/record_transfer.h"

#include <QDir>

namespace {
// What loading a picture came to, told the operator as the intake describes it.
void tellIntake(const PictureIntake& intake, Prompter& prompter) {
    if (!intake.message.isEmpty()) {
        prompter.ShowMessage(intake.message);
    }
    if (!intake.status.isEmpty()) {
        prompter.ShowStatus(intake.status);
    }
}
} // namespace

ScanSession::ScanSession(Parts parts, QObject* parent) : QObject(parent), p_(parts) {}

void ScanSession::setState(AppState state) {
    if (state_ == state || state_ == AppState::Closing) {
        return;
    }
    state_ = state;
    Q_EMIT stateChanged(state);
}

void ScanSession::beginClosing() {
    setState(AppState::Closing);
}

void ScanSession::enqueue(Request request) {
    if (!ScanRequestsQueue(state_)) {
        if (request.done) {
            request.done(QStringLiteral("Program kapanıyor; istek yapılmadı."));
        }
        return;
    }
    pending_.push_back(std::move(request));
    // A request that arrives while another runs (from a dialog's event loop, a second start, the
    // hotkey) waits its turn instead of running inside it.
    if (running_) {
        return;
    }
    running_ = true;
    while (!pending_.empty()) {
        Request next = std::move(pending_.front());
        pending_.pop_front();
        QString error;
        bool declined = false;
        try {
            next.run();
        } catch (const ReadingCancelled& e) {
            error = e.text();
            declined = true;
        } catch (const EException& e) {
            error = e.text();
        } catch (const std::exception& e) {
            error = QString::fromLocal8Bit(e.what());
        }
        if (next.done) {
            next.done(error);
        }
        if (error.isEmpty()) {
            continue;
        }
        // The operator's own "Vazgeç" needs no error box; a waiting caller still learns nothing was read.
        if (declined) {
            p_.prompter.ShowStatus(error);
        } else if (next.gatherAs.isEmpty()) {
            p_.prompter.ShowError(error);
        } else {
            failures_.push_back({next.gatherAs, error});
            p_.prompter.ShowStatus(next.gatherAs + QStringLiteral(": okunamadı; sıradaki resim okunuyor."));
        }
    }
    running_ = false;
    setState(AppState::Ready);
    tellFailures();
}

void ScanSession::tellFailures() {
    if (failures_.empty()) {
        return;
    }
    const std::vector<Failure> failures = std::exchange(failures_, {});
    if (failures.size() == 1) {
        p_.prompter.ShowError(failures.front().reason);
        return;
    }
    QString text = QStringLiteral("%1 resim okunamadı:").arg(failures.size());
    for (const Failure& failure : failures) {
        // A reason of several lines keeps only its first: the list must stay readable.
        text += QStringLiteral("\n• ") + failure.name + QStringLiteral(": ") +
                failure.reason.section(u'\n', 0, 0);
    }
    p_.prompter.ShowError(text);
}

void ScanSession::requestScan(const QString& path, Done done) {
    enqueue({[this, path] { scanCommand(path); }, std::move(done), {}});
}

void ScanSession::requestReread(Done done) {
    enqueue({[this] {
                 setState(AppState::Recognising);
                 p_.reading.rereadImages();
             },
             std::move(done),
             {}});
}

void ScanSession::requestSave(Done done) {
    enqueue({[this] {
                 setState(AppState::Saving);
                 p_.reading.saveShown();
             },
             std::move(done),
             {}});
}

void ScanSession::requestTransfer(Done done) {
    enqueue({[this] { transfer(); }, std::move(done), {}});
}

void ScanSession::receiveHandOver(const QString& path, Done done, std::function<bool()> callerWaiting,
                                  const QString& shownName) {
    p_.screen.BringToFront();
    enqueue({[this, path, callerWaiting = std::move(callerWaiting)] {
                 if (callerWaiting && !callerWaiting()) {
                     p_.prompter.ShowStatus(QStringLiteral("Resmi gönderen program artık beklemiyor; "
                                                           "resim okunmadı: ") +
                                            QDir::toNativeSeparators(path));
                     return;
                 }
                 scanCommand(path);
             },
             std::move(done), shownName.isEmpty() ? QDir::toNativeSeparators(path) : shownName});
}

void ScanSession::hotkeyPressed() {
    p_.screen.BringToFront();
    // The check belongs to this scan's own reading, so it runs in the same turn of the queue.
    enqueue({[this] {
                 scanCommand(QString());
                 const QString type = p_.form.text(edits::kDocumentType);
                 if (QualifiesForAutoTransfer(p_.values.autoTransferTypes, type)) {
                     // With "Otomatik Forma Gonder" on, the scan command has just transferred it.
                     if (!p_.values.transferAfterScan) {
                         transfer();
                     }
                     p_.screen.Minimise();
                 }
             },
             {},
             {}});
}

void ScanSession::transfer() {
    // What goes out is what stands on screen: a correction not yet saved is saved first, as "Kaydet"
    // would; a save that fails ends the transfer with its message.
    setState(AppState::Saving);
    const ReadingPipeline::ShownRecord shown = p_.reading.saveShownBeforeTransfer();
    setState(AppState::Transferring);
    TransferOutcome outcome =
        shown.id > 0 ? p_.transfer.TransferSavedRecord(shown.id) : p_.transfer.TransferRecord();
    if (shown.savedFirst) {
        const QString note =
            QStringLiteral("Ekrandaki değişiklikler önce kaydedildi (kayıt %1).").arg(shown.id);
        outcome.status = outcome.status.isEmpty() ? note : note + u' ' + outcome.status;
    }
    ShowTransferOutcome(p_.prompter, outcome);
}

void ScanSession::scanCommand(const QString& path) {
    Q_EMIT scanCommandStarted(path);
    struct Finished {
        ScanSession* session;
        const QString& path;
        ~Finished() { Q_EMIT session->scanCommandFinished(path); }
    } finished{this, path};

    setState(AppState::Scanning);
    if (!intake(path)) {
        return;
    }
    const bool frontWasEmpty = p_.slots.isEmpty(ImageSlot::Front);
    if (frontWasEmpty) {
        CopyImage(p_.slots, ImageSlot::Work, ImageSlot::Front);
    }
    if (saveOnly_) {
        setState(AppState::Saving);
        p_.reading.storeOnly();
        return;
    }
    setState(AppState::Recognising);
    try {
        p_.reading.readDocument();
    } catch (const ReadingCancelled&) {
        // The form stays as it was: the picture shown only while it was read goes again.
        if (frontWasEmpty) {
            p_.slots.clear(ImageSlot::Front);
        }
        throw;
    }
    if (p_.values.transferAfterScan) {
        transfer();
    }
}

bool ScanSession::intake(const QString& path) {
    if (!path.isEmpty()) {
        // A picture handed over by name is expected to be there: its absence must not pass unseen.
        const PictureIntake given = LoadGivenFile(path, p_.slots);
        if (!given) {
            RaiseError(QStringLiteral("Resim dosyası bulunamadı: ") + QDir::toNativeSeparators(path));
        }
        tellIntake(given, p_.prompter);
        return true;
    }
    bool fromFile = pictureFromFile_;
    if (!fromFile && p_.state.scannerName.isEmpty()) {
        const std::optional<IntakeChoice> choice = p_.screen.ChooseScannerOrPicture();
        if (choice == IntakeChoice::Cancelled) {
            return false;
        }
        fromFile = choice == IntakeChoice::PictureFile;
    }
    if (fromFile) {
        const PictureIntake chosen = LoadChosenFile([this] { return p_.screen.ChoosePicture(); }, p_.slots);
        tellIntake(chosen, p_.prompter);
        return chosen.loaded;
    }
    return p_.screen.AcquireFromScanner();
}
