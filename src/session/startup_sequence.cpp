#include "session/startup_sequence.h"

#include "core/eexception.h"
#include "core/prompter.h"
#include "reading/mrz_definitions.h"
#include "records/record_commands.h"

#include <QDate>
#include <QFileInfo>

StartupSequence::StartupSequence(const QString& programFolder, Prompter& prompter, ReadingForm& form,
                                 ImageSlots& slots)
    : prompter_(prompter),
      settings_(programFolder, [&prompter](const QString& message) { prompter.ShowMessage(message); }),
      records_(std::make_unique<RecordCommands>(settings_, prompter, form, slots, programFolder)) {}

StartupSequence::~StartupSequence() = default;

void StartupSequence::create(const QSize& currentWindowSize) {
    try {
        runCreationSteps(currentWindowSize);
    } catch (const EException& error) {
        prompter_.ShowError(error.text());
    }
}

void StartupSequence::runCreationSteps(const QSize& currentWindowSize) {
    AppSettingsReader reader(settings_, values_);
    releaseOcrParameters();
    reader.readTransferKeystrokes();
    reader.buildLocalConnectionDefault();
    // Each one-off table change keeps its own "done" key and is marked only once it ran.
    runOneOffColumnChange();
    reader.readWebTransferFlag();
    resetTeachDrag();
    reader.readTargetForms();
    reader.prepareTempFolder();
    reader.readReservationKeys();
    reader.readReferenceBands();
    reader.readCommonFlags();
    reader.prepareArchiveFolder(QDate::currentDate());
    reader.prepareConfigFolder();
    if (loadFieldMapList && QFileInfo::exists(values_.postInfoFile)) {
        loadFieldMapList(values_.postInfoFile);
    }
    completeZoneDefinitions();
    reader.readScannerAndUser();
    reader.readWindowKeys(currentWindowSize);
    reader.readReadingKeys();
    reader.readOcrEngineKeys();
    loadOcrEngine();
    buildCardTemplates();
    if (reader.autoBackupEnabled()) {
        try {
            runBackupCheck();
        } catch (const std::exception&) {
            // A failed backup must never keep the desk from working; the next start tries again.
        }
    }
    openRecordDataset();
}

void StartupSequence::shutdown() {
    releaseOcrParameters();
}

// The engine keeps no parameter objects between recognitions; nothing to release.
void StartupSequence::releaseOcrParameters() {}

void StartupSequence::runOneOffColumnChange() {
    records_->RunOneOffColumnChange();
}

// Teach mode brings its drag state.
void StartupSequence::resetTeachDrag() {}

void StartupSequence::completeZoneDefinitions() {
    CompleteMrzDefinitions(settings_, values_.barkodluKimlikTanimFile);
}

void StartupSequence::loadOcrEngine() {
    ocr_.LoadFromSettings(settings_, prompter_);
}

void StartupSequence::buildCardTemplates() {
    cardTemplates_ = BuildCardTemplates();
}

void StartupSequence::runBackupCheck() {
    records_->RunBackupCheck();
}

void StartupSequence::openRecordDataset() {
    records_->OpenRecords();
}
