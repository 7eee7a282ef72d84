/*
 * Drives one reading of a captured page, from image to saved record. ReadDocument resets the
 * per-page state, prepares the working and original images, has the host recognise the page
 * through recognizeChecked, then straightens and archives the page. route then tries the zone
 * readers, the reference texts, the card templates and finally the operator's choice.
 * FinishReading dates and saves the record. Members such as documentName_, words_ and pageText_
 * carry what one step finds to the next, so the steps depend on this order.
 */
#include "reading/reading_driver.h"

#include "capture/archive_files.h"
#include "capture/document_outline.h"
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
#include "core/prompter.h"
#include "core/reading_form.h"
#include "reading/card_reader.h"
#include "reading/definition_checks.h"
#include "reading/document_types.h"
#include "reading/mrz_reader.h"
#include "reading/template_alignment.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTime>
#include <algorithm>
#include <cmath>
#include <exception>

namespace {

// A word no page can hold: a box turned inside out or far off any page, or text with control characters.
bool ImpossibleWord(const Word& w) {
    constexpr int kFarOff = 150 * 100; // a hundred inches in the word grid
    if (w.x2 < w.x1 || w.y2 < w.y1 || w.x1 < -kFarOff || w.y1 < -kFarOff || w.x2 > kFarOff ||
        w.y2 > kFarOff) {
        return true;
    }
    return std::any_of(w.text.begin(), w.text.end(),
                       [](QChar c) { return c.unicode() < 0x20 || c == QChar::ReplacementCharacter; });
}

IniFile loadIni(const QString& path) {
    QString error;
    // A file that fails to load yields an empty IniFile and its error text is dropped, so a
    // missing definitions file gives no entries and no sections.
    return IniFile::load(path, &error).value_or(IniFile());
}
} // namespace

QRect AreaFromCoordinates(const QString& coordinates) {
    const QStringList parts = coordinates.split(QLatin1Char(','));
    // Held within a million pixels, far beyond any page, so the edges can be counted without overflow.
    static constexpr int kFarthest = 1 << 20;
    // Parts past the end count as 0. Example: "10,20,110,70" gives left 10, top 20, width 100 and
    // height 50.
    auto part = [&parts](int i) {
        return i < parts.size() ? std::clamp(parts[i].trimmed().toInt(), -kFarthest, kFarthest) : 0;
    };
    // QRect's two-point form includes its bottom-right point, hence the exclusive edges minus one.
    return QRect(QPoint(part(0), part(1)), QPoint(part(2) - 1, part(3) - 1));
}

QString CoordinatesOfArea(const QRect& area) {
    return QStringLiteral("%1,%2,%3,%4")
        .arg(area.left())
        .arg(area.top())
        .arg(area.left() + area.width())
        .arg(area.top() + area.height());
}

void SaveWithArchivePicture(ReadingForm& form, const QString& picture, const std::function<void()>& save) {
    try {
        save();
    } catch (...) {
        // No record holds the picture: it would stay behind on the disk, a guest's document nobody lists.
        if (!picture.isEmpty()) {
            QFile::remove(picture);
            // Only edits naming exactly this picture are emptied; the same exception is then
            // rethrown to the caller.
            for (const QLatin1StringView edit : {edits::kFrontImage, edits::kBackImage}) {
                if (form.text(edit) == picture) {
                    form.setText(edit, QString());
                }
            }
        }
        throw;
    }
}

QString DocumentNameWithSide(const QString& chosen, const QString& pageCaption) {
    // Example: "ABC" on the front becomes "ABC-Ön Yüz". A name that already holds either caption,
    // or is "PASAPORT", is kept as it is.
    if (chosen.contains(kFrontPageCaption) || chosen.contains(kBackPageCaption) || chosen == kPassportName) {
        return chosen;
    }
    return chosen + QLatin1Char('-') + pageCaption;
}

ReadingDriver::ReadingDriver(ReadingForm& form, ImageSlots& slots, const Settings& settings,
                             const AppSettings& values, const DeskState& state,
                             const CardTemplates& templates, CardReader& cards, MrzReader& zones,
                             ReadingHost& host, Prompter& prompter)
    : form_(form), slots_(slots), settings_(settings), values_(values), state_(state), templates_(templates),
      cards_(cards), zones_(zones), host_(host), prompter_(prompter) {}

void ReadingDriver::setPage(const Words& words, const QString& text) {
    words_ = words;
    pageText_ = text;
}

void ReadingDriver::ReadDocument() {
    // A reading that failed half-way never reached its completion step; its words must not join this page.
    words_.clear();
    bestScore_ = 0;
    cardSideKey_.clear();
    readingNote_.clear();
    zoneReadingDone_ = false;

    const QImage page = slots_.image(ImageSlot::Work);
    // Original keeps the page in its colours, while Work becomes the greyscale copy that
    // flattening and recognition use.
    slots_.setImage(ImageSlot::Original, page);
    slots_.setImage(ImageSlot::Work, page.convertToFormat(QImage::Format_Grayscale8));
    // Flattening comes before the working image is saved, so the engine reads the cut-out document
    // rather than the whole capture.
    const bool flattened = flattenDocument();
    SaveLastOcrImage(slots_.image(ImageSlot::Work), values_.lastOcrImage);

    prompter_.ShowStatus(QStringLiteral("Karekterler Okunuyor (OCR) ..."));
    QElapsedTimer timer;
    timer.start();
    // A failure raised here leaves ReadDocument before anything is archived or saved.
    const PagePose pose = recognizeChecked();
    recognitionMs_ = timer.elapsed();

    // The views and the archive keep the page as it was read: straightened, then turned upright, so that
    // the words' boxes fall on their print.
    for (const ImageSlot slot : {ImageSlot::Work, ImageSlot::Original}) {
        if (pose.slant != 0) {
            slots_.setImage(slot, StraightenImage(slots_.image(slot), pose.slant));
        }
        RotateByCode(slots_, slot, pose.orientation);
    }
    // Saved from the Original slot after turning, so the archive holds the coloured page upright.
    archiveImagePath_ = SaveSideImage(slots_.image(ImageSlot::Original), values_.archiveFolder);
    if (flattened) {
        // When a document was cut out, the capture as it came in is saved as well, by the archive
        // picture's path.
        SavePageBesideSide(page, archiveImagePath_);
    }

    // route fills the form through at most one reader. FinishReading then saves the record, so it
    // runs even when no reader matched.
    route();
    FinishReading();
}

bool ReadingDriver::flattenDocument() {
    const QImage work = slots_.image(ImageSlot::Work);
    // A resolution the file states; image formats without one say 72 dpi, which no scan of a document has.
    const int dpi = static_cast<int>(std::lround(work.dotsPerMeterX() * 0.0254));
    const auto outline = FindDocumentOutline(work, dpi >= 100 && dpi <= 2400 ? dpi : 0);
    if (!outline) {
        return false;
    }
    slots_.setImage(ImageSlot::Work, FlattenDocument(work, *outline));
    slots_.setImage(ImageSlot::Original, FlattenDocument(slots_.image(ImageSlot::Original), *outline));
    return true;
}

PagePose ReadingDriver::recognizeChecked() {
    const QString notRead = QStringLiteral("; okuma yapılmadı, kayıt değişmedi.");
    PagePose pose;
    try {
        pose = host_.RecognizePage(values_.lastOcrImage, words_, pageText_);
    } catch (const EException&) {
        words_.clear();
        throw;
    } catch (const std::exception& e) {
        words_.clear();
        RaiseError(QStringLiteral("Karakter tanıma motoru hata verdi") + notRead + u'\n' +
                   QString::fromLocal8Bit(e.what()).left(300));
    } catch (...) {
        words_.clear();
        RaiseError(QStringLiteral("Karakter tanıma motoru bilinmeyen bir hata verdi") + notRead);
    }
    QString fault;
    // Faults are tested in order and only the first is named: an orientation code outside 0..3, a
    // slant that is not finite or exceeds 45 degrees, then each word's box and text.
    if (pose.orientation < 0 || pose.orientation > 3) {
        fault = QStringLiteral("yön kodu %1").arg(pose.orientation);
    } else if (!std::isfinite(pose.slant) || std::abs(pose.slant) > 45) {
        fault = QStringLiteral("eğim %1 derece").arg(pose.slant);
    } else if (const auto bad = std::find_if(words_.begin(), words_.end(), ImpossibleWord);
               bad != words_.end()) {
        fault = QStringLiteral("kelime \"%1\" (%2,%3)-(%4,%5)")
                    .arg(bad->text.left(40))
                    .arg(bad->x1)
                    .arg(bad->y1)
                    .arg(bad->x2)
                    .arg(bad->y2);
    }
    if (!fault.isEmpty()) {
        words_.clear();
        RaiseError(QStringLiteral("Karakter tanıma motoru geçersiz sonuç verdi (%1)").arg(fault) + notRead);
    }
    // A page counts as empty only when both the words and the plain text are empty; either one
    // alone is enough to go on.
    if (words_.empty() && pageText_.trimmed().isEmpty()) {
        RaiseError(QStringLiteral("Karakter tanıma sayfada hiç yazı bulamadı") + notRead +
                   QStringLiteral(" Belgenin tarayıcıya düz ve yazılı yüzü camda konduğunu denetleyiniz."));
    }
    return pose;
}

void ReadingDriver::route() {
    // The order decides the kind: zone readers first, then the zone definitions' references, then
    // the site's references and the card templates (both only under autoIdentify), and last the
    // operator's dialog. zoneReadingDone_ tells FinishReading that the zone reader's note belongs
    // to this page.
    if (zones_.ReadPassport(words_, documentName_) || zones_.ReadZoneDocument(words_, documentName_)) {
        zoneReadingDone_ = true;
        return;
    }
    if (MatchReferenceAreas(true)) {
        zones_.ReadMrzDocument(words_, pageText_, documentName_, referenceText_);
        zoneReadingDone_ = true;
        return;
    }
    if (state_.autoIdentify && MatchReferenceAreas(false)) {
        ReadCustomDocument();
        return;
    }
    if (state_.autoIdentify && DetectCardSide()) {
        // DetectCardSide has just set cardSideKey_ to one of its two keys; anything other than the
        // front key is read as a back.
        if (cardSideKey_ == QLatin1String("NUFUSON")) {
            cards_.ReadCardFront(words_);
        } else {
            readCardBack();
        }
        return;
    }
    if (ChooseDocumentType()) {
        routeChosenName();
    } else {
        // No reader ran, but the page is archived: the record saved next must point at its image.
        PlaceImageForSide();
    }
}

bool ReadingDriver::cardFrontAwaitsBack() const {
    return form_.text(edits::kDocumentType) == kCardDocumentType &&
           !form_.text(edits::kFrontImage).isEmpty() && form_.text(edits::kBackImage).isEmpty();
}

void ReadingDriver::readCardBack() {
    // Otherwise the form is cleared first, so the back is read into a record of its own and the
    // note says why.
    if (!cardFrontAwaitsBack()) {
        host_.ClearReadingForm();
        readingNote_ = QStringLiteral("Arka yüz ayrı kayıt olarak kaydedildi: ekranda ön yüzü yoktu.");
    }
    cards_.ReadCardBack(words_);
}

void ReadingDriver::routeChosenName() {
    if (documentName_ == kCardFrontName) {
        cards_.ReadCardFront(words_);
    } else if (documentName_ == kCardBackName) {
        readCardBack();
    } else if (documentName_ == kPassportName) {
        // The passport reader gets a copy, so documentName_ keeps the chosen text whatever the
        // reader does with the name.
        QString name = documentName_;
        zoneReadingDone_ = zones_.ReadPassport(words_, name);
    } else {
        ReadCustomDocument();
    }
}

bool ReadingDriver::MatchReferenceAreas(bool zoneDefinitions) {
    // true reads the zone definitions file and false the main settings file; both list their
    // references under kReferenceSection.
    const QString file = zoneDefinitions ? values_.barkodluKimlikTanimFile : settings_.resolve(kMainSettings);
    bool found = false;
    const IniFile ini = loadIni(file);
    for (const auto& [name, reference] : ini.entries(kReferenceSection)) {
        // A short reference would be found on nearly every page and take every reading.
        if (!(zoneDefinitions && IsShippedZoneReference(name, reference))) {
            if (const QString problem = ReferenceTextProblem(reference); !problem.isEmpty()) {
                noteDefinitionProblem(
                    DefinitionProblemText(file, ini.lineOf(kReferenceSection, name), name + u' ' + problem));
                continue;
            }
        }
        // Every entry is tested, so when several references appear on the page, the last matching
        // one in the file names the document.
        if (pageText_.contains(reference)) {
            documentName_ = name;
            referenceText_ = reference;
            found = true;
        }
    }
    return found;
}

bool ReadingDriver::DetectCardSide() {
    // A page without its resolution, or with a wrong one, is scored at the scale each template fits best.
    double front = AlignTemplate(templates_.front, AtFittingScale(templates_.front, words_)).average;
    double back = AlignTemplate(templates_.back, AtFittingScale(templates_.back, words_)).average;
    // Each word that holds a side's reference word strictly inside that side's band adds one to
    // that side's score.
    for (const Word& w : words_) {
        if (w.text.contains(values_.frontReferenceWord) && w.y1 > values_.frontBandTop &&
            w.y2 < values_.frontBandBottom) {
            front += 1;
        }
        if (w.text.contains(values_.backReferenceWord) && w.y1 > values_.backBandTop &&
            w.y2 < values_.backBandBottom) {
            back += 1;
        }
    }
    // A passport's text or a run of zone fillers counts against both card sides.
    if (pageText_.contains(QLatin1String("PASSPORT"))) {
        front -= 1;
        back -= 1;
    }
    if (pageText_.contains(QLatin1String("<<<<<"))) {
        front -= 1;
        back -= 1;
    }
    bestScore_ = 0;
    cardSideKey_.clear();
    // Only a score above zero can win, and a tie goes to the front. Example: front 0.6 and back
    // 0.4 give the key "NUFUSON" and a bestScore_ of 0.6, which is accepted only if it is above
    // minimumTypeScore.
    if (front > bestScore_) {
        bestScore_ = front;
        cardSideKey_ = QStringLiteral("NUFUSON");
    }
    if (back > bestScore_) {
        bestScore_ = back;
        cardSideKey_ = QStringLiteral("NUFUSARKA");
    }
    return bestScore_ > values_.minimumTypeScore;
}

QStringList ReadingDriver::DocumentTypeNames() const {
    return QStringList{kCardFrontName, kCardBackName, kPassportName} +
           loadIni(values_.kimlikTanimFile).sections();
}

bool ReadingDriver::ChooseDocumentType() {
    // Cleared first, so a cancelled dialog leaves no stale name for the readers that check it.
    documentName_.clear();
    const std::optional<QString> chosen = host_.AskDocumentType(DocumentTypeNames());
    // No kind named is the same as "Vazgeç": nothing is read, saved or filed under an empty name.
    if (!chosen || chosen->trimmed().isEmpty()) {
        return false;
    }
    documentName_ = DocumentNameWithSide(*chosen, SidePageCaption(form_.activeSide()));
    return true;
}

// Site definitions name their side with "-Arka"; each of their rectangles is read on its own.
void ReadingDriver::ReadCustomDocument() {
    if (documentName_.isEmpty()) {
        RaiseError(QStringLiteral("Kimlik Adı Belirlenmemiş !"));
    }
    prompter_.ShowStatus(documentName_ + QStringLiteral(" Göre Yerleştiriliyor..."));
    // PlaceImageForSide needs the side set and fills that side's slot, which readArea cuts from,
    // so both steps come before the loop.
    form_.setActiveSide(documentName_.contains(QLatin1String("-Arka")) ? FormSide::Back : FormSide::Front);
    PlaceImageForSide();
    prompter_.ShowStatus(documentName_ + QStringLiteral(" tanımına göre okunuyor..."));
    const IniFile definitions = loadIni(values_.kimlikTanimFile);
    for (const auto& [field, coordinates] : definitions.entries(documentName_)) {
        // Each rectangle with a problem is noted and skipped; the rest are still read.
        if (const QString problem = TaughtAreaProblem(coordinates); !problem.isEmpty()) {
            noteDefinitionProblem(DefinitionProblemText(
                values_.kimlikTanimFile, definitions.lineOf(documentName_, field), field + u' ' + problem));
            continue;
        }
        // Definition files may name edits this window does not have.
        if (form_.has(field)) {
            form_.setText(field, readArea(coordinates));
        }
    }
    const QString defaults = documentName_ + QStringLiteral(" KIMLIK DEFAULTS");
    // The definition's defaults fill only what its areas left empty, with "TANIMSIZ" when the
    // settings name nothing.
    if (form_.text(edits::kDocumentType).isEmpty()) {
        form_.setText(edits::kDocumentType,
                      settings_.ReadSetting(kMainSettings, defaults, QStringLiteral("BELGE TIPI"),
                                            QStringLiteral("TANIMSIZ")));
    }
    if (form_.text(edits::kNationality).isEmpty()) {
        form_.setText(edits::kNationality,
                      settings_.ReadSetting(kMainSettings, defaults, QStringLiteral("UYRUK"),
                                            QStringLiteral("TANIMSIZ")));
    }
    prompter_.ShowStatus(documentName_ + QStringLiteral(" tanımına göre okuma tamamlandı."));
}

QString ReadingDriver::readArea(const QString& coordinates) {
    const ImageSlot side = form_.activeSide() == FormSide::Back ? ImageSlot::Back : ImageSlot::Front;
    const QRect area = AreaFromCoordinates(coordinates).intersected(slots_.image(side).rect());
    if (area.isEmpty()) {
        return QString();
    }
    // The cut-out replaces the Work view and is written to the selection file that the host then
    // recognises.
    slots_.setImage(ImageSlot::Work, SaveSelectionImage(slots_.image(side), area, values_.selectionImage));
    return host_.RecognizeAreaText(values_.selectionImage);
}

void ReadingDriver::noteDefinitionProblem(const QString& text) {
    if (!readingNote_.contains(text)) {
        readingNote_ += (readingNote_.isEmpty() ? QString() : QStringLiteral("   ")) + text;
    }
}

void ReadingDriver::PlaceImageForSide() {
    const ImageSlot source = values_.showOriginalImage ? ImageSlot::Original : ImageSlot::Work;
    // A back side never clears the form, so it joins the record on screen. A front clears the form
    // unless the record is save-only or the setting is turned off; "1" is the default.
    if (form_.activeSide() == FormSide::Back) {
        slots_.setImage(ImageSlot::Back, slots_.image(source));
        form_.setText(edits::kBackImage, archiveImagePath_);
        return;
    }
    if (form_.text(edits::kDocumentType) != kSaveOnlyDocumentType &&
        settings_.ReadSetting(kMainSettings, QStringLiteral("Otomatik"),
                              QStringLiteral("Onyuz ise Once Temizle"),
                              QStringLiteral("1")) == QLatin1String("1")) {
        host_.ClearReadingForm();
    }
    slots_.setImage(ImageSlot::Front, slots_.image(source));
    form_.setText(edits::kFrontImage, archiveImagePath_);
}

void ReadingDriver::FinishReading() {
    host_.FitSideViews();
    // Arrival is today and departure the next day. The record is saved with them, and a failed
    // save removes this reading's archive picture.
    const QDate today = QDate::currentDate();
    form_.setText(edits::kArrivalDate, ShortDateText(today));
    form_.setText(edits::kDepartureDate, ShortDateText(today.addDays(1)));
    SaveWithArchivePicture(form_, archiveImagePath_, [this] { host_.SaveRecord(); });
    // Cleared after saving, so the next reading starts without this page's words.
    words_.clear();
    const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    // Scores are shown in hundredths through the Turkish locale, so a bestScore_ of 0.6 shows as
    // 60.
    QString status =
        QStringLiteral("Okuma tamamlandı.  Süre : ") +
        QTime(0, 0).addMSecs(static_cast<int>(recognitionMs_)).toString(QStringLiteral("hh:mm:ss")) +
        QStringLiteral("   Score : ") + turkish.toString(qRound64(bestScore_ * 100)) +
        QStringLiteral(" Min : ") + turkish.toString(qRound64(values_.minimumTypeScore * 100));
    // The zone reader's note belongs to the page it read: a card read after an expired passport has none.
    if (zoneReadingDone_ && !zones_.checkNote().isEmpty()) {
        status += QStringLiteral("   ") + zones_.checkNote();
    }
    if (!readingNote_.isEmpty()) {
        status += QStringLiteral("   ") + readingNote_;
    }
    prompter_.ShowStatus(status);
}

void ReadingDriver::RereadImages() {
    if (slots_.isEmpty(ImageSlot::Front)) {
        RaiseError(QStringLiteral("Yeniden OCR Yapmak İçin Resim Seçili Olmalıdır"));
    }
    // Both paths are taken before any reading, since reading the front can clear the form and
    // overwrites its front picture.
    const QString front = form_.text(edits::kFrontImage);
    const QString back = form_.text(edits::kBackImage);
    if (LoadGivenFile(front, slots_)) {
        ReadDocument();
    }
    if (LoadGivenFile(back, slots_)) {
        // The back is read with the back side active, so its image and fields go to the back. Each
        // ReadDocument saves a record of its own.
        form_.setActiveSide(FormSide::Back);
        ReadDocument();
    }
}
