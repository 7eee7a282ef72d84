#pragma once

#include "config/settings.h"

#include <QDate>
#include <QSize>
#include <QString>

// A page takes a few seconds even on a slow machine; a minute means the engine is stuck.
inline constexpr int kDefaultRecognitionTimeLimitSeconds = 60;
inline const QString kRecognitionTimeLimitKey = QStringLiteral("Tanıma Zaman Aşımı (sn)");

// The settings as a snapshot: read once at start, each group by one step of the start-up order, and a
// few again after the settings window closes. Only the start-up sequence changes it; everyone else
// reads it. What the desk learns while it works (scanner used, resolution of the page, the "Otomatik
// Tanı" switch) is DeskState, not here.
struct AppSettings {
    // Transfer keystrokes.
    int transferMethod = 0;
    bool sendKeystrokes = false;
    bool backspaceBeforeTyping = false;
    bool tabAfterTyping = false;
    bool upperCaseWhileTyping = false;

    QString localConnectionDefault;
    bool webTransfer = false;
    QString frontOfficeConnection;
    QString form1Name, form1Class, form2Name, form2Class;

    bool copyRegistryToAddress = false;
    QString guestAddress1Column, guestAddress2Column;

    // Reference words and the bands, in the 150-units grid, in which they must lie.
    QString frontReferenceWord, backReferenceWord;
    int frontBandTop = 0, frontBandBottom = 0, backBandTop = 0, backBandBottom = 0;

    bool showRecordOnKeyRelease = false;
    int hotkeyChoice = 0;
    // "Nufus Cuzdanini Otomatik Tani": where DeskState::autoIdentify starts.
    bool autoIdentify = false;
    bool showOriginalImage = false;
    bool transferAfterScan = false;

    QString archiveFolder;
    // The archive's own folder, above the dated folders when those are in use.
    QString archiveRoot;
    QString tempFolder, lastOcrImage, selectionImage;
    QString configFolder, settingsFile;
    // Said once at start and not again for every file: a program folder the desk cannot write into
    // (folders that cannot be made there are then passed over), and a "Config" folder that cannot be
    // made or read (its definition files then read as empty).
    bool programFolderReadOnly = false;
    QString configFolderProblem;
    // An archive folder of the site's choice outside the program folder that is gone: said once at start,
    // not made anew, so the pictures do not quietly go somewhere new.
    QString archiveFolderProblem;
    QString postInfoFile, kimlikAktarFile, kimlikTanimFile, barkodluKimlikTanimFile, webAktarimFile,
        ocrLogFile;

    QString defaultScanner;
    QString dateSeparator = QStringLiteral(".");
    QString adminPassword;
    QString autoTransferTypes;
    // [Scanner] "Default Resolution": where DeskState::workingResolution starts.
    double defaultResolution = 0;

    QSize windowSize;
    bool debugPageVisible = false;
    bool originalPageVisible = false;

    bool nationalityIntoBirthplace = false;
    bool fastModeActive = false;
    QString accurateProfile, fastProfile;
    double minimumTypeScore = 0;

    QString ocrDataFolder;
    bool keepOcrLog = false;
    // [Engine] "Tanıma Zaman Aşımı (sn)": a recognition that runs longer ends the reading with a message.
    int recognitionTimeLimitSeconds = kDefaultRecognitionTimeLimitSeconds;
    bool autoBackupAtStart = false;
};

// One reader per group of keys, named after what the group is for; the start-up sequence calls them in
// its order. All read "Vizor.Ini" through the given store.
class AppSettingsReader {
public:
    AppSettingsReader(const Settings& settings, AppSettings& values) : s_(settings), v_(values) {}

    void readTransferKeystrokes();
    void buildLocalConnectionDefault();
    void readWebTransferFlag();
    void readTargetForms();
    void prepareTempFolder();
    void readReservationKeys();
    void readReferenceBands();
    void readCommonFlags();
    void prepareArchiveFolder(const QDate& today);
    void prepareConfigFolder();
    void readScannerAndUser();
    void readWindowKeys(const QSize& currentSize);
    void readReadingKeys();
    void readOcrEngineKeys();
    bool autoBackupEnabled();

    // What the settings window may have changed; read again after it closes.
    void reloadAfterSettingsWindow(const QSize& currentSize);

private:
    QString read(const QString& section, const QString& key, const QString& def) const;
    bool flag(const QString& section, const QString& key, const QString& def) const;
    int number(const QString& section, const QString& key, int def) const;
    // The resolution setting as a number; text that is not an integer counts as 300.
    double resolutionSetting() const;
    void readKeystrokeFlags();
    void readWindowSizeAndDebugPage(const QSize& currentSize);
    void readOcrProfiles();
    // Raises when the folder cannot be made, unless the program folder is known to be read-only.
    void makeFolder(const QString& path) const;

    const Settings& s_;
    AppSettings& v_;
};

// A relative path of the settings is taken below the program folder; an absolute one stays.
QString InProgramFolder(const QString& path, const QString& programFolder);
// Whether path is the program folder or below it.
bool LiesInProgramFolder(const QString& path, const QString& programFolder);
// The day's archive folder below base (with a closing separator).
QString ArchiveFolderFor(QString base, bool datedSubFolders, const QDate& today);
// Band value scaled from the configured resolution (none: 300) to the reading grid, held within an int.
int ScaleBand(int configured, int resolution);
// The hotkey choice as it is held: above 3 counts as 0.
int HotkeyChoiceFrom(int stored);
QString DefaultOcrDataFolder();
// A document type is transferred after a hotkey scan when its text occurs in the configured list.
bool QualifiesForAutoTransfer(const QString& autoTransferTypes, const QString& documentType);
