#include "session/reading_pipeline.h"

#include "capture/archive_files.h"
#include "capture/document_outline.h"
#include "capture/even_light.h"
#include "capture/image_intake.h"
#include "capture/image_operations.h"
#include "config/app_settings.h"
#include "config/ini_file.h"
#include "config/settings.h"
#include "core/date_rules.h"
#include "core/desk_state.h"
#include "core/edit_names.h"
#include "core/eexception.h"
#include "core/image_slots.h"
#include "core/kimlik_columns.h"
#include "core/reading_form.h"
#include "core/working_files.h"
#include "ocr/recognize_in_background.h"
#include "reading/card_reader.h"
#include "reading/definition_checks.h"
#include "reading/document_types.h"
#include "records/record_store.h"
#include "session/page_candidates.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QTime>
#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>

namespace {

// Passes the page's texts on and its progress to the status line.
class PipelineSink : public RecognitionSink {
public:
    explicit PipelineSink(const std::function<void(const QString&)>& progress) : progress_(progress) {}
    void SetPlainText(const QString& text) override { plainText = text; }
    void SetWordListing(const QString& listing) override { wordListing = listing; }
    void Progress(int percent) override {
        if (progress_) {
            progress_(QStringLiteral("Karekterler Okunuyor (OCR) ... %%1").arg(percent));
        }
    }
    QString plainText;
    QString wordListing;

private:
    const std::function<void(const QString&)>& progress_;
};

} // namespace

Recognition EngineRecognition(OcrEngine& engine, const AppSettings& values, DeskState& state,
                              std::function<bool()> fastMode) {
    Recognition recognition;
    recognition.page = [&engine, &values, &state, fastMode](const QString& file, Words& words,
                                                            RecognitionSink& sink) {
        int resolution = static_cast<int>(state.workingResolution);
        PagePose pose;
        pose.orientation =
            RecognizePageInBackground(engine, file, words, resolution, fastMode ? fastMode() : true, sink,
                                      &pose.slant, std::chrono::seconds(values.recognitionTimeLimitSeconds));
        state.workingResolution = resolution;
        return pose;
    };
    recognition.area = [&engine, &values, &state](const QString& file) {
        return RecognizeAreaInBackground(engine, file, static_cast<int>(state.workingResolution),
                                         std::chrono::seconds(values.recognitionTimeLimitSeconds));
    };
    return recognition;
}

ReadingPipeline::ReadingPipeline(Parts parts, QObject* parent)
    : QObject(parent), p_(std::move(parts)), kinds_(p_.settings, p_.values, p_.state, p_.templates, p_.zones),
      checkMarks_(p_.form) {}

void ReadingPipeline::progress(const QString& text) const {
    if (p_.prompts.progress) {
        p_.prompts.progress(text);
    }
}

ReadingResult ReadingPipeline::readDocument() {
    lastResult_.reset();
    otherEdits_.clear();
    cardScore_ = {};
    readingNote_.clear();
    zoneNote_.reset();
    // The working pictures hold the guest's document: they go when the reading ends, however it ends.
    const WorkingFiles workingFiles{{p_.values.lastOcrImage, p_.values.selectionImage}};
    const QImage asScanned = preparePage();
    const RecognizedPage page = recognize();
    archivePath_ = uprightAndArchive(asScanned, page.pose);
    ReadingResult result;
    result.kind = documentKind(page);
    if (result.kind.reader == DocumentReader::None && result.kind.name.isEmpty()) {
        cancelReading();
    }
    result.record = readRecord(result.kind, page);
    completeRecord(result.record);
    saveReading(result.record);
    result.status = completionStatus(page);
    progress(result.status);
    lastResult_ = result;
    return result;
}

QImage ReadingPipeline::preparePage() {
    const QImage page = p_.slots.image(ImageSlot::Work);
    candidates_.clear();
    candidates_.push_back({std::nullopt, false, page.convertToFormat(QImage::Format_Grayscale8), page});
    flattenDocument();
    // Last, the picture as given and its largest outline under evened light: a lamp's colour, a shadow, a
    // glare's halo or fine print behind the text that kept their zones from reading.
    const std::size_t read = candidates_.size();
    for (std::size_t i = 0; i < std::min<std::size_t>(read, 2); ++i) {
        candidates_.push_back({candidates_[i].outline, true, QImage(), QImage()});
    }
    useCandidate(0);
    return page;
}

bool ReadingPipeline::flattenDocument() {
    const QImage& work = candidates_.front().work;
    // A resolution the file states; image formats without one say 72 dpi, which no scan of a document has.
    const int dpi = static_cast<int>(std::lround(work.dotsPerMeterX() * 0.0254));
    for (const DocumentOutline& outline : FindDocumentOutlines(work, dpi >= 100 && dpi <= 2400 ? dpi : 0)) {
        candidates_.push_back({outline, false, QImage(), QImage()});
    }
    return candidates_.size() > 1;
}

void ReadingPipeline::useCandidate(std::size_t index) {
    PageCandidate& candidate = candidates_[index];
    // A candidate's page is made only when its turn comes, and once.
    if (candidate.work.isNull()) {
        const PageCandidate& given = candidates_.front();
        candidate.original =
            candidate.outline ? FlattenDocument(given.original, *candidate.outline) : given.original;
        candidate.work = candidate.evenLight ? EvenLight(candidate.original)
                         : candidate.outline ? FlattenDocument(given.work, *candidate.outline)
                                             : given.work;
    }
    p_.slots.setImage(ImageSlot::Original, candidate.original);
    p_.slots.setImage(ImageSlot::Work, candidate.work);
    flattened_ = candidate.outline.has_value();
    SaveLastOcrImage(candidate.work, p_.values.lastOcrImage);
}

namespace {

// One candidate page as recognition read it, with the debug views' texts and what was wrong with it.
struct CandidateReading {
    RecognizedPage page;
    QString plainText;
    QString wordListing;
    QString fault;
};

} // namespace

RecognizedPage ReadingPipeline::recognize() {
    progress(QStringLiteral("Karekterler Okunuyor (OCR) ..."));
    QElapsedTimer timer;
    timer.start();
    std::vector<CandidateReading> readings;
    const std::size_t chosen = ChooseCandidate(candidates_.size(), [&](std::size_t index) {
        if (index > 0) {
            useCandidate(index);
        }
        CandidateReading reading;
        PipelineSink sink(p_.prompts.progress);
        reading.page = recognizeCandidate(sink);
        reading.page.text = sink.plainText;
        reading.plainText = sink.plainText;
        reading.wordListing = sink.wordListing;
        reading.fault = RecognitionFault(reading.page);
        readings.push_back(reading);
        if (!reading.fault.isEmpty()) {
            return CandidateScore();
        }
        CandidateScore score = ZoneScoreOf(reading.page.words);
        score.cardScore = kinds_.scoreCardSides(reading.page.words, reading.page.text).score;
        score.squared = candidates_[index].outline.has_value();
        // The card side score adds one for the reference word in its band to the captions' alignment.
        score.sureCardSide = score.checkCount == 0 && score.cardScore > 1.0 + p_.values.minimumTypeScore &&
                             (score.squared || !squaredOutlineAfter(index));
        return score;
    });
    if (chosen + 1 != readings.size()) {
        useCandidate(chosen);
    }
    CandidateReading& best = readings[chosen];
    best.page.milliseconds = timer.elapsed();
    Q_EMIT pageRecognised(best.plainText, best.wordListing);
    // No candidate read: the picture as given tells what was wrong.
    if (!best.fault.isEmpty()) {
        RaiseError(readings.front().fault);
    }
    return best.page;
}

bool ReadingPipeline::squaredOutlineAfter(std::size_t index) const {
    return std::any_of(candidates_.begin() + static_cast<std::ptrdiff_t>(index) + 1, candidates_.end(),
                       [](const PageCandidate& candidate) { return candidate.outline.has_value(); });
}

RecognizedPage ReadingPipeline::recognizeCandidate(RecognitionSink& sink) {
    const QString notRead = QStringLiteral("; okuma yapılmadı, kayıt değişmedi.");
    RecognizedPage page;
    // What a faulty engine does (throws anything, returns nothing or a result no page can have) becomes
    // the operator's message before anything is changed.
    try {
        page.pose = p_.recognition.page(p_.values.lastOcrImage, page.words, sink);
    } catch (const EException&) {
        throw;
    } catch (const std::exception& e) {
        RaiseError(QStringLiteral("Karakter tanıma motoru hata verdi") + notRead + u'\n' +
                   QString::fromLocal8Bit(e.what()).left(300));
    } catch (...) {
        RaiseError(QStringLiteral("Karakter tanıma motoru bilinmeyen bir hata verdi") + notRead);
    }
    return page;
}

QString ReadingPipeline::uprightAndArchive(const QImage& asScanned, const PagePose& pose) {
    // The views and the archive keep the page as it was read: straightened, then turned upright, so that
    // the words' boxes fall on their print.
    for (const ImageSlot slot : {ImageSlot::Work, ImageSlot::Original}) {
        if (pose.slant != 0) {
            p_.slots.setImage(slot, StraightenImage(p_.slots.image(slot), pose.slant));
        }
        RotateByCode(p_.slots, slot, pose.orientation);
    }
    if (reread_) {
        return reread_->picture;
    }
    const QString path = SaveSideImage(p_.slots.image(ImageSlot::Original), p_.values.archiveFolder);
    if (flattened_) {
        SavePageBesideSide(asScanned, path);
    }
    return path;
}

DocumentKind ReadingPipeline::documentKind(const RecognizedPage& page) {
    DocumentKind kind = kinds_.find(page, cardScore_, readingNote_);
    // The name teach mode teaches under stays the last one a zone or a definition gave: a card found by
    // its score names none.
    if (kind.reader == DocumentReader::Passport || kind.reader == DocumentReader::ZoneDocument) {
        documentName_ = kind.name;
    } else if (kind.reader == DocumentReader::ZoneDefinition ||
               kind.reader == DocumentReader::SiteDefinition) {
        documentName_ = kind.name;
        referenceText_ = kind.referenceText;
    }
    if (kind.reader != DocumentReader::None) {
        return kind;
    }
    documentName_.clear();
    const std::optional<QString> chosen =
        p_.prompts.askDocumentType ? p_.prompts.askDocumentType(kinds_.documentTypeNames()) : std::nullopt;
    // No kind named is the same as "Vazgeç": nothing is read, archived, saved or filed under an empty name.
    if (!chosen || chosen->trimmed().isEmpty()) {
        return {};
    }
    documentName_ = DocumentNameWithSide(*chosen, SidePageCaption(p_.form.activeSide()));
    return kinds_.kindOfChosenName(documentName_, page.words);
}

QString ReadingPipeline::readArea(FormSide side, const QString& coordinates) {
    const ImageSlot slot = side == FormSide::Back ? ImageSlot::Back : ImageSlot::Front;
    const QRect area = AreaFromCoordinates(coordinates).intersected(p_.slots.image(slot).rect());
    if (area.isEmpty()) {
        return QString();
    }
    p_.slots.setImage(ImageSlot::Work,
                      SaveSelectionImage(p_.slots.image(slot), area, p_.values.selectionImage));
    return p_.recognition.area(p_.values.selectionImage);
}

void ReadingPipeline::completeRecord(GuestRecord& record) {
    Q_EMIT sideViewsPlaced();
    const QDate today = QDate::currentDate();
    record.setText(columns::kArrivalDate, ShortDateText(today));
    record.setText(columns::kDepartureDate, ShortDateText(today.addDays(1)));
    showRecord(record);
}

void ReadingPipeline::showRecord(const GuestRecord& record) {
    ShowRecordInForm(record, p_.form);
    for (auto it = otherEdits_.begin(); it != otherEdits_.end(); ++it) {
        p_.form.setText(it.key(), it.value());
    }
    if (zoneNote_) {
        QStringList marked;
        for (const QString& column : record.failedColumns()) {
            marked << EditOfColumn(column);
        }
        checkMarks_.setFailed(marked);
    }
}

qint64 ReadingPipeline::saveReading(GuestRecord& record) {
    return saveWithArchivePicture(record, AuditAction::Read);
}

qint64 ReadingPipeline::saveWithArchivePicture(GuestRecord& record, AuditAction action) {
    try {
        const SaveOutcome outcome = p_.records.save(record, action);
        if (outcome.saved()) {
            p_.form.setText(edits::kRecordId, QString::number(outcome.id));
            record.setId(outcome.id);
            // A picture the database took now lies under its stored name.
            for (auto it = outcome.storedPictures.cbegin(); it != outcome.storedPictures.cend(); ++it) {
                p_.form.setText(EditOfColumn(it.key()), it.value());
                record.setText(it.key(), it.value());
            }
        }
        return AnswerSaveOutcome(outcome, p_.prompter, p_.records.reopenList);
    } catch (...) {
        // No record holds the picture: it would stay behind on the disk, a guest's document nobody lists.
        // A picture read again is the record's own and stays.
        if (!archivePath_.isEmpty() && !reread_) {
            QFile::remove(archivePath_);
            for (const QLatin1StringView edit : {edits::kFrontImage, edits::kBackImage}) {
                if (p_.form.text(edit) == archivePath_) {
                    p_.form.setText(edit, QString());
                }
            }
        }
        throw;
    }
}

QString ReadingPipeline::completionStatus(const RecognizedPage& page) const {
    const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    QString status =
        QStringLiteral("Okuma tamamlandı.  Süre : ") +
        QTime(0, 0).addMSecs(static_cast<int>(page.milliseconds)).toString(QStringLiteral("hh:mm:ss")) +
        QStringLiteral("   Score : ") + turkish.toString(qRound64(cardScore_.score * 100)) +
        QStringLiteral(" Min : ") + turkish.toString(qRound64(p_.values.minimumTypeScore * 100));
    // The zone reader's note belongs to the page it read: a card read after an expired passport has none.
    if (zoneNote_ && !zoneNote_->isEmpty()) {
        status += QStringLiteral("   ") + *zoneNote_;
    }
    if (!readingNote_.isEmpty()) {
        status += QStringLiteral("   ") + readingNote_;
    }
    return status;
}

GuestRecord ReadingPipeline::storeOnly() {
    const bool back = p_.form.activeSide() == FormSide::Back;
    if (!back) {
        p_.records.clearForm();
    }
    GuestRecord record = RecordOfForm(p_.form);
    record.setText(columns::kDocumentType, kSaveOnlyDocumentType);
    archivePath_ = SaveSideImage(p_.slots.image(ImageSlot::Work), p_.values.archiveFolder);
    record.setText(back ? columns::kBackImage : columns::kFrontImage, archivePath_);
    CopyImage(p_.slots, ImageSlot::Work, back ? ImageSlot::Back : ImageSlot::Front);
    ShowRecordInForm(record, p_.form);
    saveWithArchivePicture(record, AuditAction::Save);
    return record;
}

qint64 ReadingPipeline::saveShown(AuditAction action) {
    GuestRecord record = RecordOfForm(p_.form);
    const SaveOutcome outcome = p_.records.save(record, action);
    if (outcome.saved()) {
        p_.form.setText(edits::kRecordId, QString::number(outcome.id));
    }
    return AnswerSaveOutcome(outcome, p_.prompter, p_.records.reopenList);
}
