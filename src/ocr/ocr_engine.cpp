#include "ocr/ocr_engine.h"

#include "config/settings.h"
#include "core/eexception.h"
#include "core/prompter.h"
#include "ocr/page_slant.h"
#include "ocr/tesseract_page.h"
#include "ocr/upright_sample.h"
#include "ocr/zone_band.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QRect>
#include <QTransform>
#include <algorithm>
#include <cmath>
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

// At the lower resolution of fast mode small print (a caption or a number near a card's edge) can come out
// as a letter or two where the page holds a clear word. Each word the fast reading is unsure of is read
// again as one line from the page at full resolution (with a margin around it), and that
// reading is kept when it is sure of every symbol; it may hold more than one word. Zone lines are left to
// the zone recogniser. `page` holds boxes of the image scaled by `scale`; `full` is that image unscaled.
void ReadDoubtfulWordsAgain(tesseract::TessBaseAPI& api, RawPage& page, const QImage& full, int dpi,
                            double scale) {
    int budget = kMostWordsReadAgain;
    api.SetPageSegMode(tesseract::PSM_SINGLE_LINE);
    for (RawLine& line : page.lines) {
        for (std::size_t w = 0; w < line.words.size() && budget > 0; ++w) {
            const std::vector<RawSymbol>& word = line.words[w];
            const QRect box = WordBox(word);
            QString text;
            for (const RawSymbol& s : word)
                text += s.text;
            if (box.isEmpty() || text.contains(QLatin1Char('<')) || LeastConfidence(word) >= kSureSymbol)
                continue;
            --budget;
            // The margin reaches half way to the neighbouring words of the line at most, so that no piece of
            // them is read into the word.
            int left = box.left() - box.height();
            int right = box.right() + box.height();
            if (w > 0)
                left = std::max(left, (WordBox(line.words[w - 1]).right() + box.left()) / 2);
            if (w + 1 < line.words.size())
                right = std::min(right, (box.right() + WordBox(line.words[w + 1]).left()) / 2);
            const int top = box.top() - box.height() / 2;
            const int bottom = box.bottom() + box.height() / 2;
            const QRect cut = QRect(QPoint(static_cast<int>(std::floor(left / scale)),
                                           static_cast<int>(std::floor(top / scale))),
                                    QPoint(static_cast<int>(std::ceil(right / scale)),
                                           static_cast<int>(std::ceil(bottom / scale))))
                                  .intersected(full.rect());
            const RawPage again = ReadPage(api, full.copy(cut), dpi, {}, 0, 0);
            std::vector<std::vector<RawSymbol>> words;
            float least = 100.0F;
            for (const RawLine& l : again.lines)
                for (const auto& found : l.words) {
                    least = std::min(least, LeastConfidence(found));
                    words.push_back(found);
                }
            if (words.empty() || least < kSureSymbol)
                continue;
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
            page.wordCount += static_cast<int>(words.size()) - 1;
            line.words.erase(line.words.begin() + static_cast<std::ptrdiff_t>(w));
            line.words.insert(line.words.begin() + static_cast<std::ptrdiff_t>(w), words.begin(),
                              words.end());
            w += words.size() - 1;
        }
    }
    api.SetPageSegMode(tesseract::PSM_AUTO);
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
struct OcrEngine::Models {
    ~Models() { Text(); }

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
    for (const char* candidate : {"/usr/share/tesseract-ocr/5/tessdata",
                                  "/usr/share/tesseract-ocr/4.00/tessdata", "/usr/share/tessdata"})
        if (QFileInfo(QString::fromLatin1(candidate)).isDir())
            return QString::fromLatin1(candidate);
    return QStringLiteral("/usr/share/tesseract-ocr/5/tessdata");
}

bool OcrEngine::LoadFromSettings(const Settings& settings, Prompter& prompter) {
    const QString folder = settings.ReadSetting(kMainSettings, QStringLiteral("Sistem"),
                                                QStringLiteral("OCR Veri Dizini"), DefaultDataFolder());
    const bool log = settings.ReadFlag(kMainSettings, QStringLiteral("Engine"),
                                       QStringLiteral("OCR Loglarini Tut"), QStringLiteral("0"));
    const QString logFile = log ? settings.programFolder() + QStringLiteral("Config/OCRLog.txt") : QString();
    QString message;
    const bool loaded = Load(folder, logFile, &message);
    if (!message.isEmpty())
        prompter.ShowMessage(message);
    return loaded;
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
    auto models = std::make_unique<Models>();
    models->dataPath = path;
    models->osdFile = QFileInfo::exists(QDir(dataFolder).filePath(QStringLiteral("osd.traineddata")));
    Models* loading = models.get();
    if (!QFileInfo::exists(QDir(dataFolder).filePath(QStringLiteral("tur.traineddata")))) {
        *message =
            QStringLiteral("OCR motoru başlatılamadı: \"%1\" klasöründe Türkçe dil verisi (tur) bulunamadı.")
                .arg(dataFolder);
        return false;
    }
    models->textFailure =
        QStringLiteral("OCR motoru başlatılamadı: \"%1\" klasöründe Türkçe dil verisi (tur) okunamadı.")
            .arg(dataFolder);
    RouteLeptonicaMessages(logFile);
    const std::string debugFile = logFile.isEmpty() ? "/dev/null" : QFile::encodeName(logFile).toStdString();
    models->textLoader = std::thread([loading, debugFile] {
        std::vector<std::string> names{"debug_file"}, values{debugFile};
        loading->hasText = loading->text.Init(loading->dataPath.constData(), "tur", tesseract::OEM_LSTM_ONLY,
                                              nullptr, 0, &names, &values, false) == 0;
        if (!loading->hasText)
            return;
        loading->text.SetPageSegMode(tesseract::PSM_AUTO);
        // Documents are dark print on light ground; reading every doubtful line again as light on dark
        // costs time and finds nothing.
        loading->text.SetVariable("tessedit_do_invert", "0");
    });
    models->logFile = logFile;
    if (!logFile.isEmpty()) {
        QFile log(logFile);
        if (log.open(QIODevice::WriteOnly | QIODevice::Truncate))
            log.write(QStringLiteral("OCR: tur%1, eng, veri: %2\n")
                          .arg(models->osdFile ? QStringLiteral(", osd") : QString(), dataFolder)
                          .toUtf8());
    }
    if (!models->osdFile)
        *message = QStringLiteral("OCR yön verisi (osd) \"%1\" klasöründe bulunamadı; döndürülmüş sayfalar "
                                  "düzeltilmeyecek.")
                       .arg(dataFolder);
    models_ = std::move(models);
    return true;
}

bool OcrEngine::IsLoaded() const {
    std::lock_guard lock(mutex_);
    return models_ != nullptr && models_->Text();
}

void OcrEngine::Shutdown() {
    std::lock_guard lock(mutex_);
    if (!models_)
        return;
    models_->Text();
    models_->text.End();
    models_->osd.End();
    models_->zone.End();
    models_.reset();
}

void OcrEngine::prepareRecognition(const QImage& image) const {
    if (!models_)
        RaiseError(QStringLiteral("OCR motoru yüklü değil; karakter tanıma yapılamıyor."));
    if (!models_->Text())
        RaiseError(models_->textFailure);
    if (image.isNull())
        RaiseError(QStringLiteral("Karakter tanıma için resim okunamadı."));
    // OpenMP threads make recognition several times slower on a machine with few cores.
    omp_set_max_active_levels(0);
}

PageRecognition OcrEngine::Recognize(const QImage& image, const OcrOptions& options,
                                     const OcrProgress& progress) {
    std::lock_guard lock(mutex_);
    prepareRecognition(image);
    const int dpi = options.dpi > 0 ? options.dpi : 300;
    double scale = 1.0;
    const QImage given = image.convertToFormat(QImage::Format_Grayscale8);
    // The page's lie from the direction of its lines: slant first, then which way its lines run.
    const PageLie lie = MeasurePageLie(given, dpi);
    const QImage grey = lie.slant == 0 ? given : Straighten(given, lie.slant);
    QImage work = grey;
    if (options.fast && dpi > kFastModeDpi) {
        scale = static_cast<double>(kFastModeDpi) / dpi;
        work = grey.scaled(static_cast<int>(std::lround(grey.width() * scale)),
                           static_cast<int>(std::lround(grey.height() * scale)), Qt::IgnoreAspectRatio,
                           Qt::SmoothTransformation);
    }
    const int workDpi = static_cast<int>(std::lround(dpi * scale));
    PageRecognition result;
    result.slant = lie.slant;
    // A page whose lines run down it is turned a quarter before it is read; which quarter, a strip of its
    // densest lines read both ways tells.
    int code = 0;
    if (lie.quarterTurned)
        code = UprightBySample(models_->text, TurnUpright(work, 1), workDpi) < 0 ? 2 : 1;
    std::vector<int> tried{code};
    RawPage page = ReadPage(models_->text, TurnUpright(work, code), workDpi, progress, 0, 40);
    ++result.pageReadings;
    if (page.wordCount < 3) {
        // At its true resolution the layout analysis sometimes takes a whole tinted card lying slightly
        // askew for a picture and finds no text; told a lower resolution it finds the lines.
        RawPage again = ReadPage(models_->text, TurnUpright(work, code), kRetryDpi, progress, 40, 50);
        ++result.pageReadings;
        if (again.wordCount > page.wordCount)
            page = std::move(again);
    }
    // A reading without confidence, or one of vertical text, means the guess was wrong: a strip read both
    // ways, then the orientation model, then every other turn, until one reads upright with confidence.
    // A page read across without confidence (a photograph, a faint scan) that a strip confirms the right way
    // up is kept as read.
    const int sample = QuarterTurnOf(page) || Trusted(page)
                           ? 0
                           : UprightBySample(models_->text, TurnUpright(work, code), workDpi);
    if (QuarterTurnOf(page) || (!Trusted(page) && sample <= 0)) {
        std::vector<int> turns;
        if (sample < 0)
            turns.push_back(Opposite(code));
        if (tesseract::TessBaseAPI* osd = turns.empty() ? models_->Osd() : nullptr) {
            SetGreyImage(*osd, grey, dpi);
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
        // The orientation model agreeing with a reading across the page ends the search: a faint page is
        // not read better any other way up.
        const bool osdAgrees = sample == 0 && !turns.empty() && turns.front() == code && !QuarterTurnOf(page);
        RawPage best = std::move(page);
        int bestCode = code;
        int bestConfidence = QuarterTurnOf(best) ? -1 : best.meanConfidence;
        int step = 0;
        for (int other : osdAgrees ? std::vector<int>{} : turns) {
            if (std::find(tried.begin(), tried.end(), other) != tried.end())
                continue;
            tried.push_back(other);
            const int from = 50 + 12 * std::min(step++, 3);
            RawPage candidate =
                ReadPage(models_->text, TurnUpright(work, other), workDpi, progress, from, from + 12);
            ++result.pageReadings;
            if (!QuarterTurnOf(candidate) && candidate.meanConfidence > bestConfidence) {
                bestConfidence = candidate.meanConfidence;
                best = std::move(candidate);
                bestCode = other;
            }
            if (!QuarterTurnOf(best) && Trusted(best))
                break;
        }
        page = std::move(best);
        code = bestCode;
    }
    // A page the text model reads without confidence (small print, a photograph) whose look shows a zone is
    // the way up in which that zone's check digits hold; read again that way when it is another.
    if (!Trusted(page)) {
        int bestTurn = code;
        int bestHeld = ZoneChecksByLook(TurnUpright(grey, code));
        for (const int turn : {0, 2, 1, 3}) {
            if (turn == code || bestHeld >= 3)
                continue;
            if (const int held = ZoneChecksByLook(TurnUpright(grey, turn)); held > bestHeld) {
                bestHeld = held;
                bestTurn = turn;
            }
        }
        if (bestTurn != code) {
            code = bestTurn;
            page = ReadPage(models_->text, TurnUpright(work, code), workDpi, progress, 90, 95);
            ++result.pageReadings;
        }
    }
    result.orientation = code;
    // The full-resolution page turned upright once, for the doubtful words and the zones alike.
    const QImage upright = TurnUpright(grey, code);
    if (scale < 1.0)
        ReadDoubtfulWordsAgain(models_->text, page, upright, dpi, scale);
    const QStringList zoneLines = RepairZones(
        page, [this] { return models_->Zone(); }, upright, dpi, 1.0 / scale);
    result.plainText = page.text;
    // Reference texts are looked for in the plain text; on a page lying askew the text model's own zone
    // lines may lack the very characters a definition's reference is made of.
    for (const QString& line : zoneLines) {
        if (result.plainText.contains(line))
            continue;
        if (!result.plainText.isEmpty() && !result.plainText.endsWith(QLatin1Char('\n')))
            result.plainText += QLatin1Char('\n');
        result.plainText += line + QLatin1Char('\n');
    }
    result.page = Assemble(page, 1.0 / scale);
    if (!models_->logFile.isEmpty()) {
        QFile log(models_->logFile);
        if (log.open(QIODevice::WriteOnly | QIODevice::Append))
            log.write(QStringLiteral("%1x%2 %3 dpi%4: yön %5, güven %6, %7 kelime\n")
                          .arg(image.width())
                          .arg(image.height())
                          .arg(dpi)
                          .arg(options.fast ? QStringLiteral(" hızlı") : QString())
                          .arg(result.orientation)
                          .arg(page.meanConfidence)
                          .arg(page.wordCount)
                          .toUtf8());
    }
    if (progress)
        progress(100);
    return result;
}

QString OcrEngine::RecognizeText(const QImage& image, int dpi) {
    std::lock_guard lock(mutex_);
    prepareRecognition(image);
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    QImage framed(grey.width() + 2 * kAreaMargin, grey.height() + 2 * kAreaMargin, QImage::Format_Grayscale8);
    const int ground = GroundOf(grey);
    framed.fill(QColor(ground, ground, ground));
    {
        QPainter painter(&framed);
        painter.drawImage(kAreaMargin, kAreaMargin, grey);
    }
    tesseract::TessBaseAPI& api = models_->text;
    api.SetPageSegMode(tesseract::PSM_SINGLE_BLOCK);
    SetGreyImage(api, framed, dpi);
    QString text = TakeText(api.GetUTF8Text());
    api.SetPageSegMode(tesseract::PSM_AUTO);
    return text.simplified();
}
