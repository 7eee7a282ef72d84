#include "session/startup_sequence.h"

#include "config/ini_file.h"
#include "config/private_files.h"
#include "core/eexception.h"
#include "core/prompter.h"
#include "reading/definition_checks.h"
#include "reading/mrz_definitions.h"
#include "records/record_commands.h"
#include "session/service_outcomes.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <unistd.h>

StartupSequence::StartupSequence(const QString& programFolder, Prompter& prompter, ReadingForm& form,
                                 ImageSlots& slots)
    : prompter_(prompter),
      settings_(programFolder, [&prompter](const QString& message) { prompter.ShowMessage(message); }),
      records_(std::make_unique<RecordCommands>(settings_, form, slots, programFolder)) {
    ShowRecordNotices(*records_, prompter);
}

StartupSequence::~StartupSequence() = default;

void StartupSequence::create(const QSize& currentWindowSize) {
    checkProgramFolder();
    try {
        runCreationSteps(currentWindowSize);
    } catch (const EException& error) {
        prompter_.ShowError(error.text());
    }
}

// A program folder nothing can be written into (a read-only share, a locked-down copy) is said once,
// instead of once for every settings file, folder and definition file the start-up would write.
void StartupSequence::checkProgramFolder() {
    const QString folder = settings_.programFolder();
    if (!QFileInfo(folder).isDir()) {
        return; // made by the settings' first write, or named by its message
    }
    // access() asks the file system as well as the modes, so a read-only mount counts for root too; no
    // file is made that a kill could leave behind.
    if (::access(QFile::encodeName(folder).constData(), W_OK) == 0) {
        return;
    }
    const QString reason = QString::fromLocal8Bit(std::strerror(errno));
    values_.programFolderReadOnly = true;
    settings_.quietUnder(folder);
    prompter_.ShowError(
        QStringLiteral("Program klasörüne yazılamıyor: %1\nAyarlar, kayıtlar ve belge resimleri "
                       "kaydedilemez; klasörü yazılabilir bir yere kopyalayınız veya yazma izni "
                       "veriniz. (%2)")
            .arg(QDir::toNativeSeparators(folder), reason));
}

void StartupSequence::runCreationSteps(const QSize& currentWindowSize) {
    AppSettingsReader reader(settings_, values_);
    // The text model loads on a thread of its own while the rest starts up; started first, it is ready
    // sooner for a reading asked for on the command line.
    {
        const Settings::DefaultsBatch defaults(settings_);
        reader.readOcrEngineKeys();
        loadOcrEngine();
    }
    readSettingsAndPrepareFolders(reader);
    if (loadFieldMapList && QFileInfo::exists(values_.postInfoFile)) {
        loadFieldMapList(values_.postInfoFile);
    }
    // The definition checks read the settings file from disk, so its new defaults are written first.
    completeZoneDefinitions();
    readDeskSettings(reader, currentWindowSize);
    startServices(reader);
}

void StartupSequence::readSettingsAndPrepareFolders(AppSettingsReader& reader) {
    const Settings::DefaultsBatch defaults(settings_);
    reader.readTransferKeystrokes();
    reader.buildLocalConnectionDefault();
    // Each one-off table change keeps its own "done" key and is marked only once it ran.
    runOneOffColumnChange();
    reader.readWebTransferFlag();
    reader.readTargetForms();
    reader.prepareTempFolder();
    reader.readReservationKeys();
    reader.readReferenceBands();
    reader.readCommonFlags();
    reader.prepareArchiveFolder(QDate::currentDate());
    if (!values_.archiveFolderProblem.isEmpty()) {
        prompter_.ShowError(values_.archiveFolderProblem);
    }
    reader.prepareConfigFolder();
    if (!values_.configFolderProblem.isEmpty()) {
        settings_.quietUnder(values_.configFolder);
        if (!values_.programFolderReadOnly) {
            prompter_.ShowError(values_.configFolderProblem);
        }
    }
}

void StartupSequence::readDeskSettings(AppSettingsReader& reader, const QSize& currentWindowSize) {
    const Settings::DefaultsBatch defaults(settings_);
    reader.readScannerAndUser();
    reader.readWindowKeys(currentWindowSize);
    reader.readReadingKeys();
    deskState_ = DeskState{values_.defaultScanner, values_.defaultResolution, values_.autoIdentify};
}

void StartupSequence::startServices(AppSettingsReader& reader) {
    buildCardTemplates();
    if (reader.autoBackupEnabled()) {
        try {
            runBackupCheck();
        } catch (const std::exception&) {
            // A failed backup must never keep the desk from working; the next start tries again.
        }
    }
    openRecordDataset();
    protectGuestFiles();
    applyRetention();
}

const AppSettings& StartupSequence::reloadAfterSettingsWindow(const QSize& currentWindowSize) {
    {
        const Settings::DefaultsBatch defaults(settings_);
        AppSettingsReader(settings_, values_).reloadAfterSettingsWindow(currentWindowSize);
    }
    deskState_.scannerName = values_.defaultScanner;
    deskState_.workingResolution = values_.defaultResolution;
    return values_;
}

void StartupSequence::reloadTargetForms() {
    AppSettingsReader(settings_, values_).readTargetForms();
}

void StartupSequence::takeWrittenSetting(const std::function<void(AppSettings&)>& written) {
    written(values_);
}

// Files an older version made readable for every account on the computer are closed once; the new
// ones are made private as they are written.
void StartupSequence::protectGuestFiles() {
    const QString folder = settings_.programFolder();
    QStringList trees{values_.settingsFile, values_.tempFolder};
    // A folder of the site's choice elsewhere (an archive or backup disk) may hold more than Vizor's
    // files: only the folder itself is closed there, never what else lies below it.
    QStringList elsewhere;
    for (const QString& path : {values_.archiveRoot, records_->backupRoot()}) {
        (LiesInProgramFolder(path, folder) ? trees : elsewhere) << path;
    }
    const int changed = TightenPrivateFiles({folder}, false) + TightenPrivateFiles(trees) +
                        TightenPrivateFiles(elsewhere, false) +
                        TightenPrivateFiles(records_->databaseFiles());
    if (const QString note = PrivateFilesStatus(changed); !note.isEmpty()) {
        startNotes_ << note;
        prompter_.ShowStatus(note);
    }
}

void StartupSequence::applyRetention() {
    records_->setPictureFolders({values_.archiveRoot, settings_.programFolder()});
    records_->setWorkingFolder(values_.tempFolder);
    records_->applyRetention(retentionInBackground);
}

void StartupSequence::runOneOffColumnChange() {
    records_->runOneOffColumnChanges();
}

void StartupSequence::completeZoneDefinitions() {
    CompleteMrzDefinitions(settings_, values_.barkodluKimlikTanimFile);
    checkDefinitions();
}

// A definition that could never be right is named once at start, with its file and line; the readings
// leave it out and the rest of its file works.
void StartupSequence::checkDefinitions() {
    definitionProblems_.clear();
    auto check = [this](const QString& file, const auto& checker) {
        QString error;
        if (const auto ini = IniFile::load(file, &error); ini && ini->decoded()) {
            definitionProblems_ << checker(file, *ini);
        }
    };
    check(values_.barkodluKimlikTanimFile,
          [](const QString& file, const IniFile& ini) { return CheckZoneDefinitions(file, ini); });
    check(values_.kimlikTanimFile,
          [](const QString& file, const IniFile& ini) { return CheckTaughtDefinitions(file, ini); });
    check(settings_.resolve(kMainSettings),
          [](const QString& file, const IniFile& ini) { return CheckReferenceTexts(file, ini, false); });
    if (!definitionProblems_.isEmpty()) {
        prompter_.ShowStatus(definitionStatus());
    }
}

QString StartupSequence::definitionStatus() const {
    if (definitionProblems_.isEmpty()) {
        return {};
    }
    QString status = definitionProblems_.first();
    if (definitionProblems_.size() > 1) {
        status += QStringLiteral(" (ve %1 tanım sorunu daha)").arg(definitionProblems_.size() - 1);
    }
    return status;
}

void StartupSequence::loadOcrEngine() {
    if (const EngineLoad load = ocr_.LoadFromSettings(settings_); !load.message.isEmpty()) {
        prompter_.ShowMessage(load.message);
    }
}

void StartupSequence::buildCardTemplates() {
    cardTemplates_ = BuildCardTemplates();
}

void StartupSequence::runBackupCheck() {
    RunBackupAtStart(records_->backup(), prompter_);
}

void StartupSequence::openRecordDataset() {
    records_->openRecords();
}
