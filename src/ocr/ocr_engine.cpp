#include "ocr/ocr_engine.h"

#include "config/settings.h"
#include "core/eexception.h"
#include "ocr/page_slant.h"
#include "ocr/tesseract_page.h"
#include "ocr/upright_sample.h"
#include "ocr/zone_band.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QRect>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <functional>
#include <leptonica/allheaders.h>
#include <mutex>
#include <omp.h>
#include <tesseract/baseapi.h>
#include <tesseract/osdetect.h>
#include <thread>

using namespace tesseract_page;

namespace {

// Margin put around a field cut from a page: the recogniser misses letters that touch the edge.
constexpr int kAreaMargin = 12;

// Mean grey of the outermost pixels: the ground a field is printed on. A margin in any other shade would
// draw a frame that the recogniser reads as letters.
int GroundOf(const QImage& grey) {
    long long sum = 0;
    long long count = 0;
    const int w = grey.width();
    const int h = grey.height();
    for (int y = 0; y < h; ++y) {
        const uchar* row = grey.constScanLine(y);
        if (y == 0 || y == h - 1) {
            for (int x = 0; x < w; ++x)
                sum += row[x];
            count += w;
        } else {
            sum += row[0] + row[w - 1];
            count += 2;
        }
    }
    return count > 0 ? static_cast<int>(sum / count) : 255;
}

// Fast mode recognises at this resolution at most; measured in bench/README.md.
constexpr int kFastModeDpi = 200;
// Mean word confidence above which an upright reading is trusted without asking the orientation model.
constexpr int kUprightConfidence = 70;
// Declared resolution of the second try on a page where nothing was found.
constexpr int kRetryDpi = 150;

bool Trusted(const RawPage& page) {
    return page.wordCount >= 3 && page.meanConfidence >= kUprightConfidence;
}

int CodeFromOrientationId(int id) {
    switch (id) {
    case 1:
        return 2;
    case 2:
        return 3;
    case 3:
        return 1;
    default:
        return 0;
    }
}

// True when most words run down or up the image rather than across it.
bool QuarterTurnOf(const RawPage& page) {
    return page.down + page.up > page.across;
}

// The code of the page turned half way from the one given.
int Opposite(int code) {
    static constexpr int kOpposite[] = {3, 2, 1, 0};
    return kOpposite[code & 3];
}

// A symbol read with less confidence makes its word doubtful; a reading again replaces a doubtful word
// only when none of its symbols is doubtful.
constexpr float kSureSymbol = 97.0F;
// Fast mode reads again at most this many doubtful words of a page.
constexpr int kMostWordsReadAgain = 12;

QRect WordBox(const std::vector<RawSymbol>& word) {
    QRect box;
    for (const RawSymbol& s : word)
        box |= s.box;
    return box;
}

float LeastConfidence(const std::vector<RawSymbol>& word) {
    float least = 100.0F;
    for (const RawSymbol& s : word)
        least = std::min(least, s.confidence);
    return least;
}

// The cut of the full-resolution page around word w of the line, with a margin that reaches half way to
// the neighbouring words of the line at most, so that no piece of them is read into the word.
QRect DoubtfulWordCut(const RawLine& line, std::size_t w, const QImage& full, double scale) {
    const QRect box = WordBox(line.words[w]);
    int left = box.left() - box.height();
    int right = box.right() + box.height();
    if (w > 0)
        left = std::max(left, (WordBox(line.words[w - 1]).right() + box.left()) / 2);
    if (w + 1 < line.words.size())
        right = std::min(right, (box.right() + WordBox(line.words[w + 1]).left()) / 2);
    const int top = box.top() - box.height() / 2;
    const int bottom = box.bottom() + box.height() / 2;
    return QRect(
               QPoint(static_cast<int>(std::floor(left / scale)), static_cast<int>(std::floor(top / scale))),
               QPoint(static_cast<int>(std::ceil(right / scale)),
                      static_cast<int>(std::ceil(bottom / scale))))
        .intersected(full.rect());
}

// The words read from the cut when the engine is sure of every symbol, with boxes in the scaled page;
// empty otherwise.
std::vector<std::vector<RawSymbol>> SureWordsOf(tesseract::TessBaseAPI& api, const QImage& full,
                                                const QRect& cut, int dpi, double scale,
                                                const CancelToken& cancel) {
    const RawPage again = ReadPage(api, full.copy(cut), dpi, {}, 0, 0, cancel);
    std::vector<std::vector<RawSymbol>> words;
    float least = 100.0F;
    for (const RawLine& l : again.lines)
        for (const auto& found : l.words) {
            least = std::min(least, LeastConfidence(found));
            words.push_back(found);
        }
    if (words.empty() || least < kSureSymbol)
        return {};
    for (auto& found : words)
        for (RawSymbol& s : found) {
            // A symbol without a box keeps none: it borrows the box of the symbol before it.
            if (s.box.isNull())
                continue;
            const QRect b = s.box.translated(cut.topLeft());
            const int x1 = static_cast<int>(std::lround(b.left() * scale));
            const int y1 = static_cast<int>(std::lround(b.top() * scale));
            s.box = QRect(QPoint(x1, y1),
                          QPoint(std::max(x1, static_cast<int>(std::lround(b.right() * scale))),
                                 std::max(y1, static_cast<int>(std::lround(b.bottom() * scale)))));
        }
    return words;
}

bool IsDoubtful(const std::vector<RawSymbol>& word) {
    QString text;
    for (const RawSymbol& s : word)
        text += s.text;
    return !WordBox(word).isEmpty() && !text.contains(QLatin1Char('<')) &&
           LeastConfidence(word) < kSureSymbol;
}

// At the lower resolution of fast mode small print (a caption or a number near a card's edge) can come out
// as a letter or two where the page holds a clear word. Each word the fast reading is unsure of is read
// again as one line from the page at full resolution (with a margin around it), and that
// reading is kept when it is sure of every symbol; it may hold more than one word. Zone lines are left to
// the zone recogniser. `page` holds boxes of the image scaled by `scale`; `full` is that image unscaled.
void ReadDoubtfulWordsAgain(tesseract::TessBaseAPI& api, RawPage& page, const QImage& full, int dpi,
                            double scale, const CancelToken& cancel) {
    int budget = kMostWordsReadAgain;
    api.SetPageSegMode(tesseract::PSM_SINGLE_LINE);
    struct AutoSegmentationAtEnd {
        tesseract::TessBaseAPI& api;
        ~AutoSegmentationAtEnd() { api.SetPageSegMode(tesseract::PSM_AUTO); }
    } restore{api};
    for (RawLine& line : page.lines) {
        for (std::size_t w = 0; w < line.words.size() && budget > 0; ++w) {
            if (!IsDoubtful(line.words[w]))
                continue;
            --budget;
            const QRect cut = DoubtfulWordCut(line, w, full, scale);
            const std::vector<std::vector<RawSymbol>> words = SureWordsOf(api, full, cut, dpi, scale, cancel);
            if (words.empty())
                continue;
            page.wordCount += static_cast<int>(words.size()) - 1;
            line.words.erase(line.words.begin() + static_cast<std::ptrdiff_t>(w));
            line.words.insert(line.words.begin() + static_cast<std::ptrdiff_t>(w), words.begin(),
                              words.end());
            w += words.size() - 1;
        }
    }
}

} // namespace

QImage TurnUpright(const QImage& image, int orientation) {
    switch (orientation) {
    case 1:
        return image.transformed(QTransform().rotate(-90));
    case 2:
        return image.transformed(QTransform().rotate(90));
    case 3:
        return image.transformed(QTransform().rotate(180));
    default:
        return image;
    }
}

namespace {
bool InitZoneModel(tesseract::TessBaseAPI& zone, const QByteArray& path);
} // namespace

// The text model loads on a thread of its own while the program goes on starting up and is waited for by
// the first recognition. The zone model loads when a zone first does not read cleanly cell by cell (most
// pages never need it), the orientation model, the largest, when a page first does not read upright.
// One recognition at a time holds a set of models; the set is freed when the engine and every holder
// have let it go.
struct OcrEngine::Models {
    ~Models() { Text(); }

    // Starts loading the text model from the folder given; the others load when first needed.
    static std::shared_ptr<Models> Start(const QByteArray& dataPath, bool osdFile, const QString& logFile,
                                         const QString& textFailure) {
        auto models = std::make_shared<Models>();
        models->dataPath = dataPath;
        models->osdFile = osdFile;
        models->logFile = logFile;
        models->textFailure = textFailure;
        Models* loading = models.get();
        const std::string debugFile =
            logFile.isEmpty() ? "/dev/null" : QFile::encodeName(logFile).toStdString();
        models->textLoader = std::thread([loading, debugFile] {
            std::vector<std::string> names{"debug_file"}, values{debugFile};
            loading->hasText =
                loading->text.Init(loading->dataPath.constData(), "tur", tesseract::OEM_LSTM_ONLY, nullptr, 0,
                                   &names, &values, false) == 0;
            if (!loading->hasText)
                return;
            loading->text.SetPageSegMode(tesseract::PSM_AUTO);
            // Documents are dark print on light ground; reading every doubtful line again as light on dark
            // costs time and finds nothing.
            loading->text.SetVariable("tessedit_do_invert", "0");
        });
        return models;
    }

    // A new set from the same files, for when this one is kept by a recognition that does not end.
    std::shared_ptr<Models> Reloaded() const { return Start(dataPath, osdFile, logFile, textFailure); }

    bool Text() {
        if (textLoader.joinable())
            textLoader.join();
        return hasText;
    }

    tesseract::TessBaseAPI* Zone() {
        if (!zoneTried) {
            zoneTried = true;
            hasZone = InitZoneModel(zone, dataPath);
        }
        return hasZone ? &zone : nullptr;
    }

    tesseract::TessBaseAPI* Osd() {
        if (osdFile && !osdTried) {
            osdTried = true;
            hasOsd = osd.Init(dataPath.constData(), "osd", tesseract::OEM_TESSERACT_ONLY) == 0;
            if (hasOsd)
                osd.SetPageSegMode(tesseract::PSM_OSD_ONLY);
        }
        return hasOsd ? &osd : nullptr;
    }

    // Raises when the text model did not load or there is no image.
    void Prepare(const QImage& image) {
        if (!Text())
            RaiseError(textFailure);
        if (image.isNull())
            RaiseError(QStringLiteral("Karakter tanıma için resim okunamadı."));
        // OpenMP threads make recognition several times slower on a machine with few cores.
        omp_set_max_active_levels(0);
    }

    void GiveBack() {
        {
            const std::lock_guard lock(use);
            busy = false;
            holder = CancelToken();
        }
        released.notify_all();
    }

    // The engine's log ([Engine] "OCR Loglarini Tut"); Tesseract adds its own messages to the same file.
    QString logFile;
    QByteArray dataPath;
    tesseract::TessBaseAPI text;
    tesseract::TessBaseAPI osd;
    tesseract::TessBaseAPI zone;
    bool osdFile = false;
    bool osdTried = false;
    bool hasOsd = false;
    bool zoneTried = false;
    bool hasZone = false;
    bool hasText = false;
    QString textFailure;
    std::thread textLoader;

    // Who holds the set: busy while a recognition runs on it, holder that recognition's token.
    std::mutex use;
    std::condition_variable released;
    bool busy = false;
    CancelToken holder;
};

// The hold of one recognition on a set of models; gives it back when the recognition ends, however it
// ends. The set stays alive as long as the lease, even when the engine has moved on to another.
class OcrEngine::Lease {
public:
    explicit Lease(std::shared_ptr<Models> models) : models_(std::move(models)) {}
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    ~Lease() {
        if (models_)
            models_->GiveBack();
    }
    Models* operator->() const { return models_.get(); }

private:
    std::shared_ptr<Models> models_;
};

namespace {
// Zone lines: only their own characters, no dictionary. The Turkish model stands in when English is missing.
bool InitZoneModel(tesseract::TessBaseAPI& zone, const QByteArray& path) {
    std::vector<std::string> names{"load_system_dawg", "load_freq_dawg"}, values{"0", "0"};
    const bool loaded =
        zone.Init(path.constData(), "eng", tesseract::OEM_LSTM_ONLY, nullptr, 0, &names, &values, false) ==
            0 ||
        zone.Init(path.constData(), "tur", tesseract::OEM_LSTM_ONLY, nullptr, 0, &names, &values, false) == 0;
    if (loaded) {
        zone.SetVariable("tessedit_char_whitelist", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789<");
        zone.SetPageSegMode(tesseract::PSM_SINGLE_BLOCK);
    }
    return loaded;
}
} // namespace

OcrEngine::OcrEngine() = default;

OcrEngine::~OcrEngine() {
    Shutdown();
}

QString OcrEngine::DefaultDataFolder() {
    const QString prefix = qEnvironmentVariable("TESSDATA_PREFIX");
    if (!prefix.isEmpty())
        return prefix;
#ifdef Q_OS_WIN
    // The Windows folder and installer put the language data beside the program's own files.
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/tessdata"));
#endif
    for (const char* candidate : {"/usr/share/tesseract-ocr/5/tessdata",
                                  "/usr/share/tesseract-ocr/4.00/tessdata", "/usr/share/tessdata"})
        if (QFileInfo(QString::fromLatin1(candidate)).isDir())
            return QString::fromLatin1(candidate);
    return QStringLiteral("/usr/share/tesseract-ocr/5/tessdata");
}

EngineLoad OcrEngine::LoadFromSettings(const Settings& settings) {
    const QString folder = settings.ReadSetting(kMainSettings, QStringLiteral("Sistem"),
                                                QStringLiteral("OCR Veri Dizini"), DefaultDataFolder());
    const bool log = settings.ReadFlag(kMainSettings, QStringLiteral("Engine"),
                                       QStringLiteral("OCR Loglarini Tut"), QStringLiteral("0"));
    const QString logFile = log ? settings.programFolder() + QStringLiteral("Config/OCRLog.txt") : QString();
    EngineLoad load;
    load.loaded = Load(folder, logFile, &load.message);
    return load;
}

namespace {

// The image library's complaints (a box clipped to nothing, no foreground in an empty strip) are notes for
// whoever reads the engine's log, not for the operator's terminal: they go into the log, or nowhere.
std::mutex leptonicaLogMutex;
QString leptonicaLogFile;

void LogLeptonicaMessage(const char* text) {
    std::lock_guard lock(leptonicaLogMutex);
    if (leptonicaLogFile.isEmpty())
        return;
    QFile log(leptonicaLogFile);
    if (log.open(QIODevice::WriteOnly | QIODevice::Append))
        log.write(text);
}

void RouteLeptonicaMessages(const QString& logFile) {
    {
        std::lock_guard lock(leptonicaLogMutex);
        leptonicaLogFile = logFile;
    }
    leptSetStderrHandler(LogLeptonicaMessage);
}

} // namespace

bool OcrEngine::Load(const QString& dataFolder, const QString& logFile, QString* message) {
    Shutdown();
    std::lock_guard lock(mutex_);
    message->clear();
    if (dataFolder.isEmpty() || !QFileInfo(dataFolder).isDir()) {
        *message = dataFolder +
                   QStringLiteral(" Geçersiz Yol\nLütfen OCR Motorunu Kurunuz veya Dosya Yolunu Düzeltiniz.");
        return false;
    }
    const QByteArray path = QFile::encodeName(QDir::toNativeSeparators(dataFolder));
    const bool osdFile = QFileInfo::exists(QDir(dataFolder).filePath(QStringLiteral("osd.traineddata")));
    if (!QFileInfo::exists(QDir(dataFolder).filePath(QStringLiteral("tur.traineddata")))) {
        *message =
            QStringLiteral("OCR motoru başlatılamadı: \"%1\" klasöründe Türkçe dil verisi (tur) bulunamadı.")
                .arg(dataFolder);
        return false;
    }
    const QString textFailure =
        QStringLiteral("OCR motoru başlatılamadı: \"%1\" klasöründe Türkçe dil verisi (tur) okunamadı.")
            .arg(dataFolder);
    RouteLeptonicaMessages(logFile);
    models_ = Models::Start(path, osdFile, logFile, textFailure);
    if (!logFile.isEmpty()) {
        QFile log(logFile);
        if (log.open(QIODevice::WriteOnly | QIODevice::Truncate))
            log.write(QStringLiteral("OCR: tur%1, eng, veri: %2\n")
                          .arg(osdFile ? QStringLiteral(", osd") : QString(), dataFolder)
                          .toUtf8());
    }
    if (!osdFile)
        *message = QStringLiteral("OCR yön verisi (osd) \"%1\" klasöründe bulunamadı; döndürülmüş sayfalar "
                                  "düzeltilmeyecek.")
                       .arg(dataFolder);
    return true;
}

bool OcrEngine::IsLoaded() const {
    std::lock_guard lock(mutex_);
    return models_ != nullptr && models_->Text();
}

void OcrEngine::Shutdown() {
    std::shared_ptr<Models> models;
    {
        std::lock_guard lock(mutex_);
        models = std::move(models_);
    }
    // Frees the models here unless a recognition still holds them; then they go when it ends.
    models.reset();
}

namespace {
// How long a recognition told to stop is given to let go of the models before the next one loads its own:
// the engine looks at its token between words, but not inside the page's layout analysis.
constexpr std::chrono::seconds kStopGrace{3};
// How often a recognition waiting for the models looks at its own token.
constexpr std::chrono::milliseconds kWaitStep{50};
} // namespace

OcrEngine::Lease OcrEngine::take(const CancelToken& cancel) {
    std::unique_lock lock(mutex_);
    for (;;) {
        if (!models_)
            RaiseError(QStringLiteral("OCR motoru yüklü değil; karakter tanıma yapılamıyor."));
        const std::shared_ptr<Models> models = models_;
        std::unique_lock use(models->use);
        if (!models->busy) {
            models->busy = true;
            models->holder = cancel;
            return Lease(models);
        }
        cancel.throwIfCancelled();
        const bool holderStopping = models->holder.isCancelled();
        lock.unlock();
        const bool freed = models->released.wait_for(use, holderStopping ? kStopGrace : kWaitStep,
                                                     [&] { return !models->busy; });
        use.unlock();
        lock.lock();
        if (!freed && holderStopping && models_ == models) {
            // The holder was told to stop and has not: it keeps these models, the engine goes on with new
            // ones.
            models_ = models->Reloaded();
        }
    }
}

namespace {

// The page as the engine works on it: straightened, and in fast mode scaled down for the text model.
struct WorkingPage {
    int dpi = 300;
    double slant = 0;
    bool quarterTurned = false;
    // Straightened, at full resolution.
    QImage grey;
    // What the text model reads, at workDpi; grey scaled by scale.
    QImage work;
    double scale = 1.0;
    int workDpi = 300;
};

WorkingPage PrepareWorkingPage(const QImage& image, const OcrOptions& options) {
    WorkingPage page;
    page.dpi = options.dpi > 0 ? options.dpi : 300;
    const QImage given = image.convertToFormat(QImage::Format_Grayscale8);
    // The page's lie from the direction of its lines: slant first, then which way its lines run.
    const PageLie lie = MeasurePageLie(given, page.dpi);
    page.slant = lie.slant;
    page.quarterTurned = lie.quarterTurned;
    page.grey = lie.slant == 0 ? given : Straighten(given, lie.slant);
    page.work = page.grey;
    if (options.fast && page.dpi > kFastModeDpi) {
        page.scale = static_cast<double>(kFastModeDpi) / page.dpi;
        page.work = page.grey.scaled(static_cast<int>(std::lround(page.grey.width() * page.scale)),
                                     static_cast<int>(std::lround(page.grey.height() * page.scale)),
                                     Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    page.workDpi = static_cast<int>(std::lround(page.dpi * page.scale));
    return page;
}

// Reads the working page turned one way or another with the text model, counting the readings.
struct PageReader {
    tesseract::TessBaseAPI& text;
    const WorkingPage& page;
    const OcrProgress& progress;
    const CancelToken& cancel;
    int readings = 0;

    RawPage read(int code, int dpi, int from, int to) {
        ++readings;
        return ReadPage(text, TurnUpright(page.work, code), dpi, progress, from, to, cancel);
    }
};

// The first reading the way the page's lines suggest. At its true resolution the layout analysis
// sometimes takes a whole tinted card lying slightly askew for a picture and finds no text; told a lower
// resolution it finds the lines.
RawPage FirstReading(PageReader& reader, int code) {
    RawPage page = reader.read(code, reader.page.workDpi, 0, 40);
    if (page.wordCount < 3) {
        RawPage again = reader.read(code, kRetryDpi, 40, 50);
        if (again.wordCount > page.wordCount)
            page = std::move(again);
    }
    return page;
}

// The turns to try after a doubtful first reading, best guess first: the opposite way when a strip read
// better upside down, otherwise the orientation model's answer, then the rest.
std::vector<int> TurnsToTry(const RawPage& page, int code, int sample, const WorkingPage& working,
                            const std::function<tesseract::TessBaseAPI*()>& osdModel) {
    std::vector<int> turns;
    if (sample < 0)
        turns.push_back(Opposite(code));
    if (tesseract::TessBaseAPI* osd = turns.empty() ? osdModel() : nullptr) {
        SetGreyImage(*osd, working.grey, working.dpi);
        tesseract::OSResults os;
        if (osd->DetectOS(&os))
            turns.push_back(CodeFromOrientationId(os.best_result.orientation_id));
    }
    // Vertical text read from a page taken as lying across: the other axis first.
    const bool otherAxis = QuarterTurnOf(page);
    const bool across = code == 0 || code == 3;
    const int rest[] = {
        otherAxis ? (across ? 1 : 0) : Opposite(code), otherAxis ? (across ? 2 : 3) : 1, 2, 0, 3, 1};
    for (int other : rest)
        if (std::find(turns.begin(), turns.end(), other) == turns.end())
            turns.push_back(other);
    return turns;
}

// A reading without confidence, or one of vertical text, means the guess was wrong: a strip read both
// ways, then the orientation model, then every other turn, until one reads upright with confidence.
// A page read across without confidence (a photograph, a faint scan) whose zone fillers point left in
// that reading, or that a strip confirms the right way up, is kept as read.
void FindTheWayUp(PageReader& reader, const std::function<tesseract::TessBaseAPI*()>& osdModel, RawPage& page,
                  int& code) {
    const WorkingPage& working = reader.page;
    const int sample = QuarterTurnOf(page) || Trusted(page) ? 0
                       : ChevronDirection(page.text) > 0
                           ? 1
                           : UprightBySample(reader.text, TurnUpright(working.work, code), working.workDpi);
    if (!QuarterTurnOf(page) && (Trusted(page) || sample > 0))
        return;
    reader.cancel.throwIfCancelled();
    const std::vector<int> turns = TurnsToTry(page, code, sample, working, osdModel);
    // The orientation model agreeing with a reading across the page ends the search: a faint page is
    // not read better any other way up.
    const bool osdAgrees = sample == 0 && !turns.empty() && turns.front() == code && !QuarterTurnOf(page);
    const int first = code;
    int bestConfidence = QuarterTurnOf(page) ? -1 : page.meanConfidence;
    int step = 0;
    for (int other : osdAgrees ? std::vector<int>{} : turns) {
        if (other == first)
            continue;
        const int from = 50 + 12 * std::min(step++, 3);
        RawPage candidate = reader.read(other, working.workDpi, from, from + 12);
        if (!QuarterTurnOf(candidate) && candidate.meanConfidence > bestConfidence) {
            bestConfidence = candidate.meanConfidence;
            page = std::move(candidate);
            code = other;
        }
        if (!QuarterTurnOf(page) && Trusted(page))
            break;
    }
}

// A page the text model reads without confidence (small print, a photograph) whose look shows a zone is
// the way up in which that zone's check digits hold; read again that way when it is another. Fillers the
// reading already shows pointing left settle it without a look.
void TurnByZoneChecks(PageReader& reader, RawPage& page, int& code) {
    if (Trusted(page) || (!QuarterTurnOf(page) && ChevronDirection(page.text) > 0))
        return;
    reader.cancel.throwIfCancelled();
    int bestTurn = code;
    int bestHeld = ZoneChecksByLook(TurnUpright(reader.page.grey, code));
    for (const int turn : {0, 2, 1, 3}) {
        if (turn == code || bestHeld >= 3)
            continue;
        if (const int held = ZoneChecksByLook(TurnUpright(reader.page.grey, turn)); held > bestHeld) {
            bestHeld = held;
            bestTurn = turn;
        }
    }
    if (bestTurn != code) {
        code = bestTurn;
        page = reader.read(code, reader.page.workDpi, 90, 95);
    }
}

// The plain text with the zone lines the text model's own reading lacks: reference texts are looked for
// in it, and on a page lying askew the text model's zone lines may lack the very characters a
// definition's reference is made of.
QString PlainTextWithZones(const QString& text, const QStringList& zoneLines) {
    QString plain = text;
    for (const QString& line : zoneLines) {
        if (plain.contains(line))
            continue;
        if (!plain.isEmpty() && !plain.endsWith(QLatin1Char('\n')))
            plain += QLatin1Char('\n');
        plain += line + QLatin1Char('\n');
    }
    return plain;
}

void LogRecognition(const QString& logFile, const QImage& image, const OcrOptions& options, int dpi,
                    int orientation, const RawPage& page) {
    if (logFile.isEmpty())
        return;
    QFile log(logFile);
    if (log.open(QIODevice::WriteOnly | QIODevice::Append))
        log.write(QStringLiteral("%1x%2 %3 dpi%4: yön %5, güven %6, %7 kelime\n")
                      .arg(image.width())
                      .arg(image.height())
                      .arg(dpi)
                      .arg(options.fast ? QStringLiteral(" hızlı") : QString())
                      .arg(orientation)
                      .arg(page.meanConfidence)
                      .arg(page.wordCount)
                      .toUtf8());
}

} // namespace

PageRecognition OcrEngine::Recognize(const QImage& image, const OcrOptions& options,
                                     const OcrProgress& progress, const CancelToken& cancel) {
    // Nothing below touches the engine itself: a recognition left behind by its caller may outlive it.
    const Lease models = take(cancel);
    // The page is measured and scaled while the text model may still be loading.
    const WorkingPage working = image.isNull() ? WorkingPage() : PrepareWorkingPage(image, options);
    models->Prepare(image);
    PageReader reader{models->text, working, progress, cancel};
    // A page whose lines run down it is turned a quarter before it is read; which quarter, a strip of its
    // densest lines read both ways tells.
    int code = 0;
    if (working.quarterTurned)
        code = UprightBySample(models->text, TurnUpright(working.work, 1), working.workDpi) < 0 ? 2 : 1;
    RawPage page = FirstReading(reader, code);
    FindTheWayUp(
        reader, [&models] { return models->Osd(); }, page, code);
    TurnByZoneChecks(reader, page, code);
    cancel.throwIfCancelled();
    PageRecognition result;
    result.slant = working.slant;
    result.orientation = code;
    result.pageReadings = reader.readings;
    // The full-resolution page turned upright once, for the doubtful words and the zones alike.
    const QImage upright = TurnUpright(working.grey, code);
    if (working.scale < 1.0)
        ReadDoubtfulWordsAgain(models->text, page, upright, working.dpi, working.scale, cancel);
    cancel.throwIfCancelled();
    const QStringList zoneLines = RepairZones(
        page, [&models] { return models->Zone(); }, upright, working.dpi, 1.0 / working.scale);
    result.plainText = PlainTextWithZones(page.text, zoneLines);
    result.page = Assemble(page, 1.0 / working.scale);
    LogRecognition(models->logFile, image, options, working.dpi, result.orientation, page);
    if (progress)
        progress(100);
    return result;
}

QString OcrEngine::RecognizeText(const QImage& image, int dpi, const CancelToken& cancel) {
    const Lease models = take(cancel);
    models->Prepare(image);
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    QImage framed(grey.width() + 2 * kAreaMargin, grey.height() + 2 * kAreaMargin, QImage::Format_Grayscale8);
    const int ground = GroundOf(grey);
    framed.fill(QColor(ground, ground, ground));
    {
        QPainter painter(&framed);
        painter.drawImage(kAreaMargin, kAreaMargin, grey);
    }
    tesseract::TessBaseAPI& api = models->text;
    api.SetPageSegMode(tesseract::PSM_SINGLE_BLOCK);
    struct AutoSegmentationAtEnd {
        tesseract::TessBaseAPI& api;
        ~AutoSegmentationAtEnd() { api.SetPageSegMode(tesseract::PSM_AUTO); }
    } restore{api};
    SetGreyImage(api, framed, dpi);
    // A failed run gives no text, as the engine's own text call would.
    if (RunRecognition(api, {}, 0, 100, cancel) != 0)
        return {};
    return TakeText(api.GetUTF8Text()).simplified();
}
