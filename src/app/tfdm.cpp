#include "app/tfdm.h"

#include "form/eexception.h"
#include "form/prompter.h"

#include <QDate>
#include <QFileInfo>

TFDM::TFDM(const QString& programFolder, Prompter& prompter)
    : prompter_(prompter),
      settings_(programFolder, [&prompter](const QString& message) { prompter.ShowMessage(message); }) {}

void TFDM::create(const QSize& currentWindowSize) {
    try {
        runCreationSteps(currentWindowSize);
    } catch (const EException& error) {
        prompter_.ShowError(error.text());
    }
}

void TFDM::runCreationSteps(const QSize& currentWindowSize) {
    AppSettingsReader reader(settings_, values_);
    releaseOcrParameters();
    reader.readTransferKeystrokes();
    reader.buildLocalConnectionDefault();
    if (reader.columnChangePending()) {
        runOneOffColumnChange();
        reader.markColumnChangeDone();
    }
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

void TFDM::shutdown() {
    releaseOcrParameters();
}

// The OCR engine's parameter objects arrive with the engine layer.
void TFDM::releaseOcrParameters() {}

// The record store brings the one-off column change of older tables.
void TFDM::runOneOffColumnChange() {}

// Teach mode brings its drag state.
void TFDM::resetTeachDrag() {}

// The zone reader brings the defaults of its definitions file.
void TFDM::completeZoneDefinitions() {}

// The engine layer loads the OCR engine from values_.ocrDataFolder.
void TFDM::loadOcrEngine() {}

// The identity-card reader builds its templates.
void TFDM::buildCardTemplates() {}

// The record store brings the weekday backup.
void TFDM::runBackupCheck() {}

// The record store opens the record list.
void TFDM::openRecordDataset() {}
