// The reading's pages and the record they belong to: each reader reads its page into a record of the
// page's own, then one rule decides whether the page joins the record on screen.
#include "capture/archive_files.h"
#include "config/app_settings.h"
#include "config/ini_file.h"
#include "config/settings.h"
#include "core/edit_names.h"
#include "core/image_slots.h"
#include "core/kimlik_columns.h"
#include "reading/card_reader.h"
#include "reading/definition_checks.h"
#include "reading/document_types.h"
#include "session/reading_cancelled.h"
#include "session/reading_pipeline.h"

#include <QFile>

namespace {

const QString kOwnRecordNote = QStringLiteral("Yeni kayıt açıldı: sayfa ekrandaki kaydın diğer yüzü değil.");
const QString kOtherGuestNote =
    QStringLiteral("Yeni kayıt açıldı: sayfadaki kimlik ekrandaki kayıtla uyuşmuyor.");
const QString kBackAloneNote =
    QStringLiteral("Arka yüz ayrı kayıt olarak kaydedildi: ekranda ön yüzü yoktu.");

// A record the operator sees on screen: saved, or with a picture of a side.
bool showsARecord(const GuestRecord& shown) {
    return shown.id() > 0 || !shown.frontImagePath().isEmpty() || !shown.backImagePath().isEmpty();
}

} // namespace

GuestRecord ReadingPipeline::readRecord(const DocumentKind& kind, const RecognizedPage& page) {
    const GuestRecord shown = RecordOfForm(p_.form);
    sidePicture_ = p_.slots.image(p_.values.showOriginalImage ? ImageSlot::Original : ImageSlot::Work);
    GuestRecord read;
    switch (kind.reader) {
    case DocumentReader::Passport:
    case DocumentReader::ZoneDocument:
    case DocumentReader::ZoneDefinition:
        readZoneKind(kind, page, read);
        return placePage(zonePageSide(kind), FormSide::Front, shown, read);
    case DocumentReader::SiteDefinition: {
        const FormSide side = readSiteDocument(kind.name, read);
        GuestRecord record =
            placePage(side == FormSide::Back ? PageSide::OtherSide : PageSide::Front, side, shown, read);
        applySiteDefaults(kind.name, record);
        progress(kind.name + QStringLiteral(" tanımına göre okuma tamamlandı."));
        return record;
    }
    case DocumentReader::CardFront:
        otherEdits_ = p_.cards.readFront(page.words, read);
        return placePage(PageSide::Front, FormSide::Front, shown, read);
    case DocumentReader::CardBack:
        otherEdits_ = p_.cards.readBack(page.words, read);
        return placePage(PageSide::CardBack, FormSide::Back, shown, read);
    case DocumentReader::None:
        // A passport named in the dialog whose zone is not found is read by nothing and placed nowhere.
        break;
    }
    return shown;
}

PageSide ReadingPipeline::zonePageSide(const DocumentKind& kind) const {
    QString zone;
    if (kind.reader == DocumentReader::ZoneDocument) {
        zone = kind.zone.value(0);
    } else if (kind.reader == DocumentReader::ZoneDefinition) {
        zone = p_.zones.definedZoneLines()[0];
    }
    const QChar code = zone.isEmpty() ? QLatin1Char('P') : zone.front();
    return code == QLatin1Char('P') || code == QLatin1Char('V') ? PageSide::Front : PageSide::OtherSide;
}

GuestRecord ReadingPipeline::placePage(PageSide side, FormSide ownSide, const GuestRecord& shown,
                                       const GuestRecord& read) {
    if (reread_) {
        // A stored picture read again refreshes the record it belongs to, on the side it was read for.
        GuestRecord record = WithPageJoined(shown, read);
        placeImageForSide(reread_->side, record);
        return record;
    }
    const FormSide tabBefore = p_.form.activeSide();
    const PageJoin join = JoinOfPage(shown, side, read);
    if (join == PageJoin::Joins) {
        GuestRecord record = WithPageJoined(shown, read);
        placeImageForSide(FormSide::Back, record);
        return record;
    }
    noteOwnRecord(join, side, shown, tabBefore);
    return startOwnRecord(side, ownSide, shown, read);
}

GuestRecord ReadingPipeline::startOwnRecord(PageSide side, FormSide ownSide, const GuestRecord& shown,
                                            const GuestRecord& read) {
    // A front follows the site's "clear the form first" choice, and fills a picture stored on its own
    // ("Sadece Kaydet"); a back that is no side of the shown record always starts afresh.
    const bool keepForm =
        side == PageSide::Front && (shown.text(columns::kDocumentType) == kSaveOnlyDocumentType ||
                                    p_.settings.ReadSetting(kMainSettings, QStringLiteral("Otomatik"),
                                                            QStringLiteral("Onyuz ise Once Temizle"),
                                                            QStringLiteral("1")) != QLatin1String("1"));
    GuestRecord record = read;
    if (keepForm) {
        record = WithPageJoined(shown, read);
    } else {
        p_.records.clearForm();
    }
    placeImageForSide(ownSide, record);
    return record;
}

void ReadingPipeline::noteOwnRecord(PageJoin join, PageSide side, const GuestRecord& shown,
                                    FormSide tabBefore) {
    if (join == PageJoin::OtherGuest) {
        AddReadingNote(readingNote_, kOtherGuestNote);
    } else if (side == PageSide::CardBack) {
        AddReadingNote(readingNote_, kBackAloneNote);
    } else if (showsARecord(shown) && (side == PageSide::OtherSide || tabBefore == FormSide::Back)) {
        AddReadingNote(readingNote_, kOwnRecordNote);
    }
}

void ReadingPipeline::placeImageForSide(FormSide side, GuestRecord& record) {
    p_.form.setActiveSide(side);
    p_.slots.setImage(side == FormSide::Back ? ImageSlot::Back : ImageSlot::Front, sidePicture_);
    record.setText(side == FormSide::Back ? columns::kBackImage : columns::kFrontImage, archivePath_);
}

void ReadingPipeline::readZoneKind(const DocumentKind& kind, const RecognizedPage& page,
                                   GuestRecord& record) {
    if (kind.reader == DocumentReader::ZoneDefinition) {
        if (kind.name.isEmpty()) {
            RaiseError(QStringLiteral("Kimlik Adı Belirlenmemiş !"));
        }
        progress(kind.name + QStringLiteral(" Göre Yerleştiriliyor..."));
    }
    if (kind.reader == DocumentReader::Passport) {
        zoneNote_ = p_.zones.readPassport(kind.passport, page.words, record);
    } else if (kind.reader == DocumentReader::ZoneDocument) {
        zoneNote_ = p_.zones.readZoneDocument(kind.zone, page.words, record);
    } else {
        zoneNote_ = p_.zones.readDefinedZone(page.words, page.text, kind.name, kind.referenceText, record)
                        .value_or(QString());
    }
}

// Site definitions name their side with "-Arka"; each of their rectangles is read on its own, from the
// page shown on its side's view.
FormSide ReadingPipeline::readSiteDocument(const QString& name, GuestRecord& record) {
    if (name.isEmpty()) {
        RaiseError(QStringLiteral("Kimlik Adı Belirlenmemiş !"));
    }
    progress(name + QStringLiteral(" Göre Yerleştiriliyor..."));
    const FormSide side = name.contains(QLatin1String("-Arka")) ? FormSide::Back : FormSide::Front;
    p_.slots.setImage(side == FormSide::Back ? ImageSlot::Back : ImageSlot::Front, sidePicture_);
    progress(name + QStringLiteral(" tanımına göre okunuyor..."));
    QString error;
    const IniFile definitions = IniFile::load(p_.values.kimlikTanimFile, &error).value_or(IniFile());
    for (const auto& [field, coordinates] : definitions.entries(name)) {
        if (const QString problem = TaughtAreaProblem(coordinates); !problem.isEmpty()) {
            AddReadingNote(readingNote_,
                           DefinitionProblemText(p_.values.kimlikTanimFile, definitions.lineOf(name, field),
                                                 field + u' ' + problem));
            continue;
        }
        // Definition files may name edits this window does not have, or edits that show no column.
        if (p_.form.has(field)) {
            const QString text = readArea(side, coordinates);
            if (const QString column = ColumnOfEditName(field); !column.isEmpty()) {
                record.setText(column, text);
            } else {
                otherEdits_.insert(field, text);
            }
        }
    }
    return side;
}

void ReadingPipeline::applySiteDefaults(const QString& name, GuestRecord& record) const {
    const QString defaults = name + QStringLiteral(" KIMLIK DEFAULTS");
    if (record.text(columns::kDocumentType).isEmpty()) {
        record.setText(columns::kDocumentType,
                       p_.settings.ReadSetting(kMainSettings, defaults, QStringLiteral("BELGE TIPI"),
                                               QStringLiteral("TANIMSIZ")));
    }
    if (record.text(columns::kNationality).isEmpty()) {
        record.setText(columns::kNationality,
                       p_.settings.ReadSetting(kMainSettings, defaults, QStringLiteral("UYRUK"),
                                               QStringLiteral("TANIMSIZ")));
    }
}

void ReadingPipeline::cancelReading() {
    // A picture read again is the record's own file, not this reading's archive copy.
    if (!archivePath_.isEmpty() && !reread_) {
        QFile::remove(archivePath_);
        QFile::remove(PageBesideSidePath(archivePath_));
        archivePath_.clear();
    }
    throw ReadingCancelled(QStringLiteral("Kimlik seçilmedi; resim okunmadı, kayıt yapılmadı."));
}
