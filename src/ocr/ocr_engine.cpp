#include "ocr/ocr_engine.h"

#include "config/settings.h"
#include "form/eexception.h"
#include "form/prompter.h"
#include "ocr/zone_lines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QRect>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <omp.h>
#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>
#include <tesseract/osdetect.h>
#include <tesseract/resultiterator.h>

namespace {

// Fast mode recognises at this resolution at most; measured in bench/README.md.
constexpr int kFastModeDpi = 200;
// Mean word confidence above which an upright reading is trusted without asking the orientation model.
constexpr int kUprightConfidence = 70;
// Declared resolution of the second try on a page where nothing was found.
constexpr int kRetryDpi = 150;

struct RawSymbol {
    QString text;
    QRect box;
    float confidence = 0;
};

struct RawLine {
    int paragraph = 0;
    QRect box;
    std::vector<std::vector<RawSymbol>> words;

    QString text() const {
        QStringList parts;
        for (const auto& w : words) {
            QString t;
            for (const RawSymbol& s : w)
                t += s.text;
            parts << t;
        }
        return parts.join(QLatin1Char(' '));
    }
};

struct RawPage {
    QString text;
    int meanConfidence = 0;
    int wordCount = 0;
    std::vector<OcrBlockType> blocks;
    std::vector<int> paragraphBlock; // block of each paragraph
    std::vector<RawLine> lines;
    // Words whose characters run left to right, downwards and upwards in the image.
    int across = 0;
    int down = 0;
    int up = 0;
};

bool Trusted(const RawPage& page) {
    return page.wordCount >= 3 && page.meanConfidence >= kUprightConfidence;
}

OcrBlockType TypeOf(tesseract::PolyBlockType type) {
    switch (type) {
    case tesseract::PT_FLOWING_TEXT:
    case tesseract::PT_HEADING_TEXT:
    case tesseract::PT_PULLOUT_TEXT:
    case tesseract::PT_CAPTION_TEXT:
    case tesseract::PT_VERTICAL_TEXT:
    case tesseract::PT_EQUATION:
    case tesseract::PT_INLINE_EQUATION:
        return OcrBlockType::Text;
    case tesseract::PT_TABLE:
        return OcrBlockType::Table;
    default:
        return OcrBlockType::Other;
    }
}

QRect BoxOf(const tesseract::PageIterator& it, tesseract::PageIteratorLevel level) {
    int l = 0, t = 0, r = 0, b = 0;
    if (!it.BoundingBox(level, &l, &t, &r, &b))
        return {};
    return QRect(QPoint(l, t), QPoint(r - 1, b - 1));
}

QString TakeText(char* utf8) {
    const QString text = QString::fromUtf8(utf8 ? utf8 : "");
    delete[] utf8;
    return text;
}

// Progress of one engine run mapped into a part of the whole call's 0-100.
struct Monitor : tesseract::ETEXT_DESC {
    const OcrProgress* callback = nullptr;
    int from = 0;
    int span = 100;

    Monitor(const OcrProgress& progress, int begin, int end)
        : callback(&progress), from(begin), span(end - begin) {
        progress_callback2 = &Monitor::Report;
    }
    static bool Report(tesseract::ETEXT_DESC* desc, int, int, int, int) {
        auto* self = static_cast<Monitor*>(desc);
        if (*self->callback)
            (*self->callback)(self->from + self->span * std::clamp<int>(desc->progress, 0, 100) / 100);
        return true;
    }
};

void SetGreyImage(tesseract::TessBaseAPI& api, const QImage& grey, int dpi) {
    api.SetImage(grey.constBits(), grey.width(), grey.height(), 1, static_cast<int>(grey.bytesPerLine()));
    api.SetSourceResolution(dpi > 0 ? dpi : 300);
}

RawPage ReadPage(tesseract::TessBaseAPI& api, const QImage& grey, int dpi, const OcrProgress& progress,
                 int from, int to) {
    SetGreyImage(api, grey, dpi);
    Monitor monitor(progress, from, to);
    if (api.Recognize(&monitor) != 0)
        RaiseError(QStringLiteral("Karakter tanıma başarısız oldu."));
    RawPage page;
    page.text = TakeText(api.GetUTF8Text());
    page.meanConfidence = api.MeanTextConf();
    std::unique_ptr<tesseract::ResultIterator> it(api.GetIterator());
    if (!it)
        return page;
    it->Begin();
    if (it->Empty(tesseract::RIL_WORD))
        return page;
    do {
        if (it->IsAtBeginningOf(tesseract::RIL_BLOCK) || page.blocks.empty())
            page.blocks.push_back(TypeOf(it->BlockType()));
        if (it->IsAtBeginningOf(tesseract::RIL_PARA) || page.paragraphBlock.empty())
            page.paragraphBlock.push_back(static_cast<int>(page.blocks.size()) - 1);
        if (it->IsAtBeginningOf(tesseract::RIL_TEXTLINE) || page.lines.empty()) {
            RawLine line;
            line.paragraph = static_cast<int>(page.paragraphBlock.size()) - 1;
            line.box = BoxOf(*it, tesseract::RIL_TEXTLINE);
            page.lines.push_back(std::move(line));
        }
        std::vector<RawSymbol> word;
        bool blank = true;
        do {
            RawSymbol s;
            s.text = TakeText(it->GetUTF8Text(tesseract::RIL_SYMBOL));
            s.box = BoxOf(*it, tesseract::RIL_SYMBOL);
            s.confidence = it->Confidence(tesseract::RIL_SYMBOL);
            if (!s.text.trimmed().isEmpty())
                blank = false;
            word.push_back(std::move(s));
        } while (!it->IsAtFinalElement(tesseract::RIL_WORD, tesseract::RIL_SYMBOL) &&
                 it->Next(tesseract::RIL_SYMBOL));
        // Ruling lines come back as words of blanks only.
        if (!blank) {
            page.lines.back().words.push_back(std::move(word));
            ++page.wordCount;
            const auto& w = page.lines.back().words.back();
            if (w.size() >= 3) {
                const QPoint run = w.back().box.center() - w.front().box.center();
                if (std::abs(run.x()) > 2 * std::abs(run.y()))
                    ++page.across;
                else if (std::abs(run.y()) > 2 * std::abs(run.x()))
                    ++(run.y() > 0 ? page.down : page.up);
            }
        }
    } while (it->Next(tesseract::RIL_WORD));
    return page;
}

bool IsAlnum(QChar c) {
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

struct ZoneRow {
    QRect box;
    std::vector<ZoneSymbol> symbols;
    QString text;
};

// Reads a levelled zone band with the zone model, line by line.
std::vector<ZoneRow> ReadZoneBand(tesseract::TessBaseAPI& zone, const QImage& band, int dpi) {
    SetGreyImage(zone, band, dpi);
    std::vector<ZoneRow> rows;
    if (zone.Recognize(nullptr) != 0)
        return rows;
    std::unique_ptr<tesseract::ResultIterator> it(zone.GetIterator());
    if (!it)
        return rows;
    it->Begin();
    if (it->Empty(tesseract::RIL_SYMBOL))
        return rows;
    do {
        if (it->IsAtBeginningOf(tesseract::RIL_TEXTLINE) || rows.empty())
            rows.push_back({BoxOf(*it, tesseract::RIL_TEXTLINE), {}, {}});
        const QString text = TakeText(it->GetUTF8Text(tesseract::RIL_SYMBOL));
        if (text.size() != 1)
            continue;
        const QRect box = BoxOf(*it, tesseract::RIL_SYMBOL);
        rows.back().symbols.push_back(
            {text[0], box.left(), box.right() + 1, it->Confidence(tesseract::RIL_SYMBOL)});
        rows.back().text += text;
    } while (it->Next(tesseract::RIL_SYMBOL));
    std::erase_if(rows,
                  [](const ZoneRow& r) { return !LooksLikeZoneLine(r.text) && !LooksLikeZoneBody(r.text); });
    return rows;
}

QImage OnWhite(const QImage& grey, const QTransform& turn) {
    const QImage turned =
        grey.convertToFormat(QImage::Format_ARGB32).transformed(turn, Qt::SmoothTransformation);
    QImage out(turned.size(), QImage::Format_ARGB32);
    out.fill(Qt::white);
    QPainter painter(&out);
    painter.drawImage(0, 0, turned);
    painter.end();
    return out.convertToFormat(QImage::Format_Grayscale8);
}

int Median(std::vector<int> values) {
    if (values.empty())
        return 0;
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

// One group of zone lines becomes one word per line of exactly the zone's length. The band is cut out
// and levelled first: on a page lying a little askew the lines of a zone overlap in their boxes.
void RepairZoneGroup(RawPage& page, const std::vector<std::size_t>& group, tesseract::TessBaseAPI* zone,
                     const QImage& grey, int dpi, double factor) {
    QRect band;
    std::vector<int> heights;
    std::vector<RawSymbol> general;
    for (std::size_t i : group) {
        band = band.united(page.lines[i].box);
        for (const auto& word : page.lines[i].words)
            for (const RawSymbol& sym : word) {
                if (sym.text.size() == 1 && IsAlnum(sym.text[0]))
                    heights.push_back(sym.box.height());
                general.push_back(sym);
            }
    }
    // The band reaches a line above and below: on a page lying askew the engine may miss one line of a zone.
    const int glyph = std::max(8, static_cast<int>(Median(heights) * factor));
    band = QRect(QPoint(static_cast<int>(band.left() * factor), static_cast<int>(band.top() * factor)),
                 QPoint(static_cast<int>(band.right() * factor), static_cast<int>(band.bottom() * factor)))
               .adjusted(-glyph, -2 * glyph, glyph, 2 * glyph)
               .intersected(grey.rect());
    // The layout's own skew angle is often 0 for a zone lying askew on a card; the ink profile is not.
    const QImage crop = grey.copy(band);
    const double degrees = LevellingAngle(crop);
    const QTransform turn = QImage::trueMatrix(QTransform().rotate(degrees), band.width(), band.height());
    const QImage level = degrees == 0 ? crop : OnWhite(crop, turn);
    const QTransform toLevel = degrees == 0 ? QTransform() : turn;
    const QTransform toPage = toLevel.inverted() * QTransform::fromTranslate(band.left(), band.top()) *
                              QTransform::fromScale(1 / factor, 1 / factor);

    std::vector<ZoneRow> rows = zone ? ReadZoneBand(*zone, level, dpi) : std::vector<ZoneRow>{};
    std::vector<QString> lines;
    std::vector<std::vector<QRect>> boxes;
    if (rows.size() >= 2 || (rows.size() == 1 && group.size() == 1)) {
        std::vector<double> pitches;
        double first = 1e9, last = -1e9;
        for (const ZoneRow& row : rows) {
            if (const double p = EstimatePitch(row.symbols); p > 0)
                pitches.push_back(p);
            for (const ZoneSymbol& sym : row.symbols)
                if (IsAlnum(sym.ch)) {
                    first = std::min(first, (sym.left + sym.right) / 2.0);
                    last = std::max(last, (sym.left + sym.right) / 2.0);
                }
        }
        std::sort(pitches.begin(), pitches.end());
        const double pitch = pitches.empty() ? 0 : pitches[pitches.size() / 2];
        if (pitch > 0 && last > first) {
            const int count = static_cast<int>(rows.size());
            const int length = ZoneLineLength(count, (last - first) / pitch + 1);
            const double origin = first - pitch / 2;
            for (int r = 0; r < count; ++r) {
                const ZoneRow& row = rows[static_cast<std::size_t>(r)];
                QString text = PlaceOnGrid(row.symbols, origin, pitch, length);
                // Places the zone model left empty take what the text model read there.
                std::vector<ZoneSymbol> fromText;
                for (const RawSymbol& sym : general) {
                    if (sym.text.size() != 1)
                        continue;
                    const QPointF c =
                        toLevel.map(QPointF(sym.box.center()) * factor - QPointF(band.topLeft()));
                    if (c.y() >= row.box.top() && c.y() <= row.box.bottom()) {
                        const double half = sym.box.width() * factor / 2.0;
                        fromText.push_back({sym.text[0], static_cast<int>(c.x() - half),
                                            static_cast<int>(c.x() + half), sym.confidence});
                    }
                }
                const QString second = PlaceOnGrid(fromText, origin, pitch, length);
                std::vector<QRect> cells;
                for (int c = 0; c < length; ++c) {
                    if (text[c] == QLatin1Char('<'))
                        text[c] = second[c];
                    const QRect cell(static_cast<int>(std::lround(origin + c * pitch)), row.box.top(),
                                     static_cast<int>(std::lround(pitch)), row.box.height());
                    const QRect inner =
                        cell.adjusted(static_cast<int>(pitch * 0.05), 0, -static_cast<int>(pitch * 0.05), 0);
                    if (text[c] != QLatin1Char('<') && LooksLikeFiller(level, inner))
                        text[c] = QLatin1Char('<');
                    cells.push_back(toPage.mapRect(cell));
                }
                lines.push_back(RepairZoneLine(text, r, count));
                boxes.push_back(std::move(cells));
            }
        }
    }
    if (lines.empty()) {
        // No zone model, or it found no grid: the text model's lines, fitted to the zone's length.
        int longest = 0;
        for (std::size_t i : group)
            longest =
                std::max(longest, static_cast<int>(page.lines[i].text().remove(QLatin1Char(' ')).size()));
        const int count = static_cast<int>(group.size());
        const int length = ZoneLineLength(count, longest);
        for (int g = 0; g < count; ++g) {
            const RawLine& line = page.lines[group[static_cast<std::size_t>(g)]];
            lines.push_back(RepairZoneLine(FitZoneText(line.text(), length), g, count));
            std::vector<QRect> cells;
            for (int c = 0; c < length; ++c) {
                const int l = line.box.left() + line.box.width() * c / length;
                const int r = line.box.left() + line.box.width() * (c + 1) / length;
                cells.push_back(QRect(QPoint(l, line.box.top()), QPoint(r - 1, line.box.bottom())));
            }
            boxes.push_back(std::move(cells));
        }
    }
    for (std::size_t i : group)
        page.lines[i].words.clear();
    for (std::size_t k = 0; k < lines.size(); ++k) {
        RawLine& line = page.lines[group[std::min(k, group.size() - 1)]];
        std::vector<RawSymbol> word;
        for (int c = 0; c < lines[k].size(); ++c)
            word.push_back({QString(lines[k][c]), boxes[k][static_cast<std::size_t>(c)], 100});
        line.words.push_back(std::move(word));
    }
}

// Replaces each group of zone lines by one word per line of exactly the zone's length.
// grey is the upright page at full resolution, factor its size over the size the page was read at.
void RepairZones(RawPage& page, tesseract::TessBaseAPI* zone, const QImage& grey, int dpi, double factor) {
    const std::size_t n = page.lines.size();
    std::vector<char> zoneLine(n, 0);
    for (std::size_t i = 0; i < n; ++i)
        zoneLine[i] = LooksLikeZoneLine(page.lines[i].text());
    auto near = [&](std::size_t a, std::size_t b) {
        const QRect& upper = page.lines[a].box;
        const QRect& lower = page.lines[b].box;
        return lower.top() - upper.bottom() < 2 * std::max(upper.height(), lower.height());
    };
    for (std::size_t i = 0; i < n; ++i) {
        if (zoneLine[i] != 1)
            continue;
        if (i > 0 && !zoneLine[i - 1] && near(i - 1, i) && LooksLikeZoneBody(page.lines[i - 1].text()))
            zoneLine[i - 1] = 2;
        if (i + 1 < n && !zoneLine[i + 1] && near(i, i + 1) && LooksLikeZoneBody(page.lines[i + 1].text()))
            zoneLine[i + 1] = 2;
    }
    std::vector<std::vector<std::size_t>> groups;
    for (std::size_t i = 0; i < n; ++i) {
        if (!zoneLine[i])
            continue;
        // Card edges and specks beside a zone come back as words of their own; they are no part of it.
        RawLine& line = page.lines[i];
        std::erase_if(line.words, [](const std::vector<RawSymbol>& word) {
            int zoneChars = 0;
            for (const RawSymbol& s : word)
                for (QChar c : s.text)
                    zoneChars += IsAlnum(c) || c == QLatin1Char('<') || c == QChar(0x00AB);
            return zoneChars < 2;
        });
        if (line.words.empty())
            continue;
        QRect box;
        for (const auto& word : line.words)
            for (const RawSymbol& s : word)
                box = box.united(s.box);
        line.box = box;
        if (!groups.empty() && groups.back().back() + 1 == i && groups.back().size() < 3 && near(i - 1, i))
            groups.back().push_back(i);
        else
            groups.push_back({i});
    }
    for (const auto& group : groups)
        RepairZoneGroup(page, group, zone, grey, dpi, factor);
}

OcrPage Assemble(const RawPage& raw, double scaleBack) {
    OcrPage page;
    for (OcrBlockType type : raw.blocks)
        page.blocks.push_back(OcrBlock{type, {}, {}});
    std::vector<OcrParagraph> paragraphs(raw.paragraphBlock.size());
    auto px = [scaleBack](int v) { return static_cast<int>(std::lround(v * scaleBack)); };
    for (const RawLine& line : raw.lines) {
        OcrParagraph& p = paragraphs[static_cast<std::size_t>(line.paragraph)];
        for (const auto& symbols : line.words) {
            OcrWord word;
            word.firstChar = static_cast<int>(p.chars.size());
            for (const RawSymbol& s : symbols) {
                word.text += s.text;
                // A symbol of several UTF-16 units gives each unit the symbol's box.
                for (int u = 0; u < s.text.size(); ++u)
                    p.chars.push_back({px(s.box.left()), px(s.box.top()), px(s.box.right() + 1),
                                       px(s.box.bottom() + 1), !s.box.isNull()});
            }
            p.words.push_back(std::move(word));
        }
    }
    for (std::size_t i = 0; i < paragraphs.size(); ++i) {
        const int b = raw.paragraphBlock[i];
        if (b < 0)
            continue;
        OcrBlock& block = page.blocks[static_cast<std::size_t>(b)];
        if (block.type == OcrBlockType::Table)
            block.cells.push_back({std::move(paragraphs[i])});
        else
            block.paragraphs.push_back(std::move(paragraphs[i]));
    }
    return page;
}

// Orientation model's answer (how far the page is turned clockwise) as the program's code.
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

struct OcrEngine::Models {
    // The engine's log ([Engine] "OCR Loglarini Tut"); Tesseract adds its own messages to the same file.
    QString logFile;
    tesseract::TessBaseAPI text;
    tesseract::TessBaseAPI osd;
    tesseract::TessBaseAPI zone;
    bool hasOsd = false;
    bool hasZone = false;
};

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

bool OcrEngine::Load(const QString& dataFolder, const QString& logFile, QString* message) {
    Shutdown();
    std::lock_guard lock(mutex_);
    message->clear();
    if (dataFolder.isEmpty() || !QFileInfo(dataFolder).isDir()) {
        *message =
            dataFolder +
            QStringLiteral(" Geçersiz Yol #13#10 Lütfen OCR Motorunu Kurunuz veya Dosya Yolunu Düzeltiniz.");
        return false;
    }
    const QByteArray path = QFile::encodeName(QDir::toNativeSeparators(dataFolder));
    auto models = std::make_unique<Models>();
    std::vector<std::string> names{"debug_file"},
        values{logFile.isEmpty() ? "/dev/null" : QFile::encodeName(logFile).toStdString()};
    if (models->text.Init(path.constData(), "tur", tesseract::OEM_LSTM_ONLY, nullptr, 0, &names, &values,
                          false) != 0) {
        *message =
            QStringLiteral("OCR motoru başlatılamadı: \"%1\" klasöründe Türkçe dil verisi (tur) okunamadı.")
                .arg(dataFolder);
        return false;
    }
    models->text.SetPageSegMode(tesseract::PSM_AUTO);
    // Documents are dark print on light ground; reading every doubtful line again as light on dark
    // costs time and finds nothing.
    models->text.SetVariable("tessedit_do_invert", "0");
    models->hasOsd = models->osd.Init(path.constData(), "osd", tesseract::OEM_TESSERACT_ONLY) == 0;
    if (models->hasOsd)
        models->osd.SetPageSegMode(tesseract::PSM_OSD_ONLY);
    // Zone lines: only their own characters, no dictionary.
    std::vector<std::string> zoneNames{"load_system_dawg", "load_freq_dawg"}, zoneValues{"0", "0"};
    models->hasZone = models->zone.Init(path.constData(), "eng", tesseract::OEM_LSTM_ONLY, nullptr, 0,
                                        &zoneNames, &zoneValues, false) == 0 ||
                      models->zone.Init(path.constData(), "tur", tesseract::OEM_LSTM_ONLY, nullptr, 0,
                                        &zoneNames, &zoneValues, false) == 0;
    if (models->hasZone) {
        models->zone.SetVariable("tessedit_char_whitelist", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789<");
        models->zone.SetPageSegMode(tesseract::PSM_SINGLE_BLOCK);
    }
    models->logFile = logFile;
    if (!logFile.isEmpty()) {
        QFile log(logFile);
        if (log.open(QIODevice::WriteOnly | QIODevice::Truncate))
            log.write(QStringLiteral("OCR: tur%1%2, veri: %3\n")
                          .arg(models->hasOsd ? QStringLiteral(", osd") : QString(),
                               models->hasZone ? QStringLiteral(", eng") : QString(), dataFolder)
                          .toUtf8());
    }
    if (!models->hasOsd)
        *message = QStringLiteral("OCR yön verisi (osd) \"%1\" klasöründe bulunamadı; döndürülmüş sayfalar "
                                  "düzeltilmeyecek.")
                       .arg(dataFolder);
    models_ = std::move(models);
    return true;
}

bool OcrEngine::IsLoaded() const {
    std::lock_guard lock(mutex_);
    return models_ != nullptr;
}

void OcrEngine::Shutdown() {
    std::lock_guard lock(mutex_);
    if (!models_)
        return;
    models_->text.End();
    models_->osd.End();
    models_->zone.End();
    models_.reset();
}

PageRecognition OcrEngine::Recognize(const QImage& image, const OcrOptions& options,
                                     const OcrProgress& progress) {
    std::lock_guard lock(mutex_);
    if (!models_)
        RaiseError(QStringLiteral("OCR motoru yüklü değil; karakter tanıma yapılamıyor."));
    if (image.isNull())
        RaiseError(QStringLiteral("Karakter tanıma için resim okunamadı."));
    // OpenMP threads make recognition several times slower on a machine with few cores.
    omp_set_max_active_levels(0);
    const int dpi = options.dpi > 0 ? options.dpi : 300;
    double scale = 1.0;
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    QImage work = grey;
    if (options.fast && dpi > kFastModeDpi) {
        scale = static_cast<double>(kFastModeDpi) / dpi;
        work = grey.scaled(static_cast<int>(std::lround(grey.width() * scale)),
                           static_cast<int>(std::lround(grey.height() * scale)), Qt::IgnoreAspectRatio,
                           Qt::SmoothTransformation);
    }
    const int workDpi = static_cast<int>(std::lround(dpi * scale));
    PageRecognition result;
    RawPage page = ReadPage(models_->text, work, workDpi, progress, 0, 40);
    if (page.wordCount < 3) {
        // At its true resolution the layout analysis sometimes takes a whole tinted card lying slightly
        // askew for a picture and finds no text; told a lower resolution it finds the lines.
        RawPage again = ReadPage(models_->text, work, kRetryDpi, progress, 40, 50);
        if (again.wordCount > page.wordCount)
            page = std::move(again);
    }
    // A page read the wrong way up still gives words, but with low confidence. A page lying a quarter
    // turn off is often read as vertical text: good words, but boxes in the turned frame, and Tesseract
    // reads vertical lines top to bottom whichever way the page lies. Either way the turns are tried,
    // the orientation model's answer first, until one reads upright with confidence.
    const bool quarter = QuarterTurnOf(page);
    if (quarter || !Trusted(page)) {
        std::vector<int> turns;
        if (models_->hasOsd) {
            SetGreyImage(models_->osd, grey, dpi);
            tesseract::OSResults os;
            if (models_->osd.DetectOS(&os))
                turns.push_back(CodeFromOrientationId(os.best_result.orientation_id));
        }
        static constexpr int kQuarterTurns[] = {1, 2, 0};
        static constexpr int kAllTurns[] = {3, 1, 2};
        for (int code : quarter ? kQuarterTurns : kAllTurns)
            if (std::find(turns.begin(), turns.end(), code) == turns.end())
                turns.push_back(code);
        const QImage asGiven = work;
        RawPage best = std::move(page);
        int bestCode = 0;
        int bestConfidence = quarter ? -1 : best.meanConfidence;
        int step = 0;
        for (int code : turns) {
            if (code == 0 || (quarter && code == 3))
                continue;
            const int from = 50 + 15 * step++;
            const QImage turned = TurnUpright(asGiven, code);
            RawPage candidate = ReadPage(models_->text, turned, workDpi, progress, from, from + 15);
            if (!QuarterTurnOf(candidate) && candidate.meanConfidence > bestConfidence) {
                bestConfidence = candidate.meanConfidence;
                best = std::move(candidate);
                bestCode = code;
                work = turned;
            }
            if (bestCode != 0 && Trusted(best))
                break;
        }
        page = std::move(best);
        result.orientation = bestCode;
    }
    RepairZones(page, models_->hasZone ? &models_->zone : nullptr, TurnUpright(grey, result.orientation), dpi,
                1.0 / scale);
    result.plainText = page.text;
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
