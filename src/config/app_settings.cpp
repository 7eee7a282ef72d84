/*
 * Reads the program's main settings file into AppSettings and derives paths from it.
 * AppSettingsReader wraps a Settings object and the AppSettings it fills. Its read methods each
 * take one group of keys, each key with its own default. Its prepare methods build folder paths
 * and create the folders, recording a problem text instead of stopping when the archive or config
 * folder cannot be used. Free helpers join paths, scale bands by scan resolution, bound the hotkey
 * choice and locate the OCR language data.
 */
#include "config/app_settings.h"

#include "core/eexception.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <limits>

namespace {
const QString kAktarim = QStringLiteral("Aktarim");
const QString kCommon = QStringLiteral("Common");
const QString kScanner = QStringLiteral("Scanner");
const QString kGorunum = QStringLiteral("Gorunum");
const QString kOcr = QStringLiteral("OCR");
const QString kResolutionKey = QStringLiteral("Default Resolution");
// The key is matched by its exact text in the file, so this spelling cannot change.
const QString kHotkeyKey = QStringLiteral("Global Key (Ins:0 CtrALtT:1 CtrW:2 CtrlS:3)");

// Adds a forward slash unless the path is empty or already ends in either separator; an empty path
// stays empty rather than becoming a root.
QString withSeparator(QString path) {
    if (!path.isEmpty() && !path.endsWith(QLatin1Char('/')) && !path.endsWith(QLatin1Char('\\'))) {
        path += QLatin1Char('/');
    }
    return path;
}
} // namespace

// Leaves absolute forms alone: Qt's absolute test, a leading backslash, or a drive letter followed
// by a colon, as in D:Archive. Anything else is joined with exactly one separator; for example,
// folder C:/Prog and path Archive/ give C:/Prog/Archive/.
QString InProgramFolder(const QString& path, const QString& programFolder) {
    if (path.isEmpty() || QDir::isAbsolutePath(path) || path.startsWith(QLatin1Char('\\')) ||
        (path.size() > 1 && path.at(1) == QLatin1Char(':'))) {
        return path;
    }
    return withSeparator(programFolder) + path;
}

// Both paths are made absolute and cleaned, then compared with a trailing slash so that a sibling
// such as /opt/prog2 does not count as inside /opt/prog, while the folder itself does.
bool LiesInProgramFolder(const QString& path, const QString& programFolder) {
    const QString folder = QDir::cleanPath(QFileInfo(programFolder).absoluteFilePath()) + QLatin1Char('/');
    return (QDir::cleanPath(QFileInfo(path).absoluteFilePath()) + QLatin1Char('/')).startsWith(folder);
}

QString ArchiveFolderFor(QString base, bool datedSubFolders, const QDate& today) {
    // A path typed without its closing separator would otherwise glue the file names onto it.
    base = withSeparator(base);
    if (datedSubFolders) {
        // Month and day are written without leading zeros, so the third month's seventh day adds
        // .../3/7/.
        base += QStringLiteral("%1/%2/%3/").arg(today.year()).arg(today.month()).arg(today.day());
    }
    return base;
}

// Multiplies the configured band by 300 over the resolution, with a non-positive resolution
// counting as 300. For example, a band of 100 at 600 dpi becomes 100 * 0.5 = 50, and at 150 dpi it
// becomes 200; the cast cuts any fraction toward zero.
int ScaleBand(int configured, int resolution) {
    if (resolution <= 0) {
        resolution = 300;
    }
    // A band scaled beyond what an int holds (a resolution of 1 with a band near its limit) is the
    // largest one instead of an undefined conversion.
    const double scaled = configured * (300.0 / resolution);
    return static_cast<int>(
        std::clamp(scaled, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

// Only values above 3 fall back to 0; negative values pass through unchanged.
int HotkeyChoiceFrom(int stored) {
    return stored > 3 ? 0 : stored;
}

// The environment variable wins. Otherwise the first existing folder from a fixed list is used,
// and the list's first entry is the answer when none exists.
QString DefaultOcrDataFolder() {
    const QString fromEnvironment = qEnvironmentVariable("TESSDATA_PREFIX");
    if (!fromEnvironment.isEmpty()) {
        return withSeparator(fromEnvironment);
    }
#ifdef Q_OS_WIN
    // The Windows folder and installer put the language data beside the program's own files.
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/tessdata")) +
           QLatin1Char('/');
#endif
    // Reached only outside Windows, since the block above returns.
    for (const char* candidate :
         {"/usr/share/tesseract-ocr/5/tessdata/", "/usr/share/tesseract-ocr/4.00/tessdata/",
          "/usr/share/tessdata/", "/usr/local/share/tessdata/"}) {
        if (QFileInfo(QString::fromLatin1(candidate)).isDir()) {
            return QString::fromLatin1(candidate);
        }
    }
    return QStringLiteral("/usr/share/tesseract-ocr/5/tessdata/");
}

QString AppSettingsReader::read(const QString& section, const QString& key, const QString& def) const {
    return s_.ReadSetting(kMainSettings, section, key, def);
}

bool AppSettingsReader::flag(const QString& section, const QString& key, const QString& def) const {
    return s_.ReadFlag(kMainSettings, section, key, def);
}

int AppSettingsReader::number(const QString& section, const QString& key, int def) const {
    return s_.ReadInt(kMainSettings, section, key, def);
}

// Read as an int and returned as a double, with 300 when the key is absent.
double AppSettingsReader::resolutionSetting() const {
    return number(kScanner, kResolutionKey, 300);
}

// When the program folder is marked read-only, a folder that cannot be made is passed over
// silently; otherwise it raises an error.
void AppSettingsReader::makeFolder(const QString& path) const {
    if (!QDir().mkpath(path) && !v_.programFolderReadOnly) {
        RaiseError(QStringLiteral("Klasör oluşturulamadı: %1").arg(QDir::toNativeSeparators(path)));
    }
}

void AppSettingsReader::readTransferKeystrokes() {
    // Zero when the key is absent.
    v_.transferMethod = number(kAktarim, QStringLiteral("Aktarım Metodu 1-5"), 0);
    readKeystrokeFlags();
}

void AppSettingsReader::readKeystrokeFlags() {
    v_.sendKeystrokes = flag(kAktarim, QStringLiteral("Aktarırken KeyStroke Gonder"), QStringLiteral("0"));
    v_.backspaceBeforeTyping =
        flag(kAktarim, QStringLiteral("Aktarmadan Once Back Space Gonderilsin"), QStringLiteral("0"));
    v_.tabAfterTyping =
        flag(kAktarim, QStringLiteral("Aktardiktan Sonra tab Tusu Gonder"), QStringLiteral("0"));
    v_.upperCaseWhileTyping =
        flag(kAktarim, QStringLiteral("Aktarım Sirasinda Buyuk Harfe Cevir"), QStringLiteral("1"));
}

void AppSettingsReader::buildLocalConnectionDefault() {
    v_.localConnectionDefault = QStringLiteral("Provider=SQLite;Data Source=db/ZARODODADIVA.sqlite");
}

void AppSettingsReader::readWebTransferFlag() {
    v_.webTransfer = flag(kAktarim, QStringLiteral("Web Sayfasina Aktarim Yapilacak"), QStringLiteral("0"));
}

void AppSettingsReader::readTargetForms() {
    v_.frontOfficeConnection =
        read(QStringLiteral("Quorvel Otel"), QStringLiteral("ConnectionStr"), QString());
    v_.form1Name = read(kAktarim, QStringLiteral("Aktarilacak Form Adi"), QString());
    v_.form1Class = read(kAktarim, QStringLiteral("Aktarilacak Form Class"), QString());
    v_.form2Name = read(kAktarim, QStringLiteral("Aktarilacak 2.Form Adi"), QString());
    v_.form2Class = read(kAktarim, QStringLiteral("Aktarilacak 2.Form Class"), QString());
}

void AppSettingsReader::prepareTempFolder() {
    // The temp folder is joined directly, which relies on programFolder() ending in a separator.
    v_.tempFolder = s_.programFolder() + QStringLiteral("temp/");
    makeFolder(v_.tempFolder);
    v_.lastOcrImage = v_.tempFolder + QStringLiteral("LastOCRImage");
    v_.selectionImage = v_.tempFolder + QStringLiteral("selection.tiff");
}

void AppSettingsReader::readReservationKeys() {
    const QString section = QStringLiteral("Rezervasyon");
    v_.copyRegistryToAddress =
        flag(section, QStringLiteral("Misafir Adres Bilgilerine Nufus Kayıt IL ve ILCE yi aktar"),
             QStringLiteral("1"));
    v_.guestAddress1Column = read(section, QStringLiteral("Misafir Adres1 ALANI"), QStringLiteral("ADRES1"));
    v_.guestAddress2Column = read(section, QStringLiteral("Misafir Adres2 ALANI"), QStringLiteral("ADRES2"));
}

void AppSettingsReader::readReferenceBands() {
    v_.frontReferenceWord =
        read(kAktarim, QStringLiteral("Nufus Cuzdani On Ref Alani"), QStringLiteral("NÜFUS"));
    v_.backReferenceWord =
        read(kAktarim, QStringLiteral("Nufus Cuzdani Arka  Ref Alani"), QStringLiteral("MAHALLE"));
    // The resolution is read once and applied to all four bands so that they scale alike.
    const int resolution = static_cast<int>(resolutionSetting());
    v_.frontBandTop =
        ScaleBand(number(kAktarim, QStringLiteral("Nufus Cuzdani OnRef Alani YMIN"), 20), resolution);
    v_.frontBandBottom =
        ScaleBand(number(kAktarim, QStringLiteral("Nufus Cuzdani OnRef Alani YMAX"), 100), resolution);
    v_.backBandTop =
        ScaleBand(number(kAktarim, QStringLiteral("Nufus Cuzdani ArkaRef Alani YMIN"), 100), resolution);
    v_.backBandBottom =
        ScaleBand(number(kAktarim, QStringLiteral("Nufus Cuzdani ArkaRef Alani YMAX"), 160), resolution);
}

void AppSettingsReader::readCommonFlags() {
    v_.showRecordOnKeyRelease =
        flag(kCommon, QStringLiteral("Listede Yon Tusları Ile Kaydi Goster"), QStringLiteral("1"));
    // A stored choice above the known range falls back to the first hotkey.
    v_.hotkeyChoice = HotkeyChoiceFrom(number(kCommon, kHotkeyKey, 0));
    v_.autoIdentify = flag(kCommon, QStringLiteral("Nufus Cuzdanini Otomatik Tani"), QStringLiteral("1"));
    v_.showOriginalImage = flag(kCommon, QStringLiteral("Orjinal Resmi Goster"), QStringLiteral("0"));
    v_.transferAfterScan =
        flag(QStringLiteral("Tarama Sonrası"), QStringLiteral("Otomatik Forma Gonder"), QStringLiteral("0"));
}

void AppSettingsReader::prepareArchiveFolder(const QDate& today) {
    // Written relative, so a copied program folder archives into its own folder.
    const QString base = InProgramFolder(
        read(kCommon, QStringLiteral("ArchivePath"), QStringLiteral("Archive/")), s_.programFolder());
    // A folder of the site's choice outside the program folder is made by the site: when it is gone
    // (a moved installation, an unplugged disk) the pictures must not quietly go somewhere new.
    // The rest of the start goes on (the records open); a picture written there fails naming its file.
    v_.archiveFolderProblem.clear();
    const bool dated =
        flag(kCommon, QStringLiteral("Archive\\YYYY\\MM\\DD\\ klasorunu kullan"), QStringLiteral("0"));
    v_.archiveFolder = ArchiveFolderFor(base, dated, today);
    v_.archiveRoot = base;
    // Only a missing folder outside the program folder is reported; inside it, makeFolder creates
    // the path. archiveFolder stays set on return, so later writes name the missing path.
    if (!LiesInProgramFolder(base, s_.programFolder()) && !QFileInfo(base).isDir()) {
        v_.archiveFolderProblem =
            QStringLiteral("Arşiv klasörü bulunamadı: %1\n%2 dosyasında [Common] \"ArchivePath\" ayarını "
                           "düzeltiniz veya klasörü oluşturunuz; o zamana dek belge resimleri kaydedilemez.")
                .arg(QDir::toNativeSeparators(base), QDir::toNativeSeparators(s_.resolve(kMainSettings)));
        return;
    }
    // Creates the whole dated path, such as base/Y/M/D/, in one mkpath call.
    makeFolder(v_.archiveFolder);
}

void AppSettingsReader::prepareConfigFolder() {
    v_.configFolder = s_.programFolder() + QStringLiteral("Config/");
    v_.configFolderProblem.clear();
    const QFileInfo config(v_.configFolder);
    // A successful mkpath is not enough: the folder must also be readable and enterable for the
    // files inside to open.
    if (!QDir().mkpath(v_.configFolder) || !config.isDir() || !config.isReadable() ||
        !config.isExecutable()) {
        // The definition files then read as empty: the desk still reads passports and cards.
        v_.configFolderProblem =
            QStringLiteral("Tanım klasörü açılamadı: %1 (klasör yok, oluşturulamadı veya okunamıyor). "
                           "Tanım dosyaları kullanılmadan devam ediliyor.")
                .arg(QDir::toNativeSeparators(v_.configFolder));
    }
    // The file paths are filled in whether or not the folder could be opened.
    v_.postInfoFile = v_.configFolder + QStringLiteral("PostInfo2.cfg");
    v_.kimlikAktarFile = v_.configFolder + QStringLiteral("KimlikAktar2.cfg");
    v_.kimlikTanimFile = v_.configFolder + QStringLiteral("KimlikTanim.cfg");
    v_.barkodluKimlikTanimFile = v_.configFolder + QStringLiteral("BarkodluKimlikTanim.cfg");
    v_.webAktarimFile = v_.configFolder + QStringLiteral("WebAktarim.cfg");
    v_.ocrLogFile = v_.configFolder + QStringLiteral("OCRLog.txt");
    v_.settingsFile = s_.resolve(kMainSettings);
}

void AppSettingsReader::readScannerAndUser() {
    v_.defaultScanner = read(kCommon, QStringLiteral("Default Scanner"), QString());
    v_.dateSeparator = read(kCommon, QStringLiteral("Tarih Ayiraci"), QStringLiteral("."));
    // Holds nothing, clear text or an argon2id hash; CheckAccessPassword tells these apart.
    v_.adminPassword = read(kCommon, QStringLiteral("Admin Sifre"), QString());
    v_.autoTransferTypes =
        read(kCommon, QStringLiteral("Otomatik aktarilacak kimlikturleri"), QStringLiteral("PASAPORT"));
    // The same integer read as resolutionSetting gives the bands, stored here as the default
    // resolution.
    v_.defaultResolution = resolutionSetting();
}

void AppSettingsReader::readWindowKeys(const QSize& currentSize) {
    readWindowSizeAndDebugPage(currentSize);
    v_.originalPageVisible = flag(kGorunum, QStringLiteral("Orjinal Resim Aktif"), QStringLiteral("0"));
}

void AppSettingsReader::readWindowSizeAndDebugPage(const QSize& currentSize) {
    // The current window size is the default for each dimension the file lacks.
    const int width = number(kGorunum, QStringLiteral("Width"), currentSize.width());
    const int height = number(kGorunum, QStringLiteral("Height"), currentSize.height());
    v_.windowSize = QSize(width, height);
    v_.debugPageVisible = flag(kGorunum, QStringLiteral("Debug Aktif"), QStringLiteral("0"));
}

void AppSettingsReader::readReadingKeys() {
    v_.nationalityIntoBirthplace =
        flag(kAktarim, QStringLiteral("Pasaportta Uyrugu Dogum Yerine de Yaz"), QStringLiteral("1"));
    v_.fastModeActive = flag(QStringLiteral("Okuma"), QStringLiteral("Fast Mode Aktif"), QStringLiteral("1"));
    readOcrProfiles();
}

void AppSettingsReader::readOcrProfiles() {
    v_.accurateProfile =
        read(kOcr, QStringLiteral("Hassas Profile"), QStringLiteral("DocumentArchiving_Accuracy"));
    v_.fastProfile = read(kOcr, QStringLiteral("Hizli Profile"), QStringLiteral("DocumentArchiving_Speed"));
    // Stored as a whole percentage and divided as a double, so the default 65 becomes 0.65.
    v_.minimumTypeScore = number(kOcr, QStringLiteral("Kimlik Tipi Secimi İçin Min Skor %"), 65) / 100.0;
}

void AppSettingsReader::readOcrEngineKeys() {
    v_.ocrDataFolder =
        read(QStringLiteral("Sistem"), QStringLiteral("OCR Veri Dizini"), DefaultOcrDataFolder());
    v_.keepOcrLog = flag(QStringLiteral("Engine"), QStringLiteral("OCR Loglarini Tut"), QStringLiteral("0"));
    const int limit =
        number(QStringLiteral("Engine"), kRecognitionTimeLimitKey, kDefaultRecognitionTimeLimitSeconds);
    // Zero or negative limits fall back to the default.
    v_.recognitionTimeLimitSeconds = limit > 0 ? limit : kDefaultRecognitionTimeLimitSeconds;
}

// Besides answering, it keeps the flag in the settings values.
bool AppSettingsReader::autoBackupEnabled() {
    v_.autoBackupAtStart = flag(QStringLiteral("Yedekleme"),
                                QStringLiteral("Acılısta Otomatik Yedekleme Aktif"), QStringLiteral("0"));
    return v_.autoBackupAtStart;
}

// Re-reads a subset of the keys in place, without rebuilding folders or reading the password,
// reservation keys or reference bands again.
void AppSettingsReader::reloadAfterSettingsWindow(const QSize& currentSize) {
    v_.defaultScanner = read(kCommon, QStringLiteral("Default Scanner"), QString());
    v_.dateSeparator = read(kCommon, QStringLiteral("Tarih Ayiraci"), QStringLiteral("."));
    v_.defaultResolution = resolutionSetting();
    readWindowSizeAndDebugPage(currentSize);
    readOcrProfiles();
    readWebTransferFlag();
    readKeystrokeFlags();
}

// The list is searched as plain text, so the default PASAPORT matches a document type PASAPORT. An
// empty type never qualifies, since every text contains the empty string.
bool QualifiesForAutoTransfer(const QString& autoTransferTypes, const QString& documentType) {
    return !documentType.isEmpty() && autoTransferTypes.contains(documentType);
}
