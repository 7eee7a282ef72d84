#include "app/headless_reading.h"

#include "app/tfdm.h"
#include "capture/image_intake.h"
#include "capture/image_operations.h"
#include "form/eexception.h"
#include "form/image_slots.h"
#include "form/prompter.h"
#include "form/reading_form.h"
#include "ocr/recognize_page.h"
#include "reading/card_reader.h"
#include "reading/mrz_reader.h"
#include "reading/reading_driver.h"
#include "records/date_text.h"
#include "records/kimlik_columns.h"
#include "records/record_commands.h"
#include "records/record_list_view.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlField>
#include <QSqlRecord>
#include <cstdio>

namespace {

// Messages go to stderr; questions are answered No, the document-type dialog as cancelled.
class HeadlessHost : public Prompter, public ReadingHost {
public:
    HeadlessHost(TFDM*& dm, ReadingForm& form) : dm_(dm), form_(form) {}

    void ShowStatus(const QString&) override {}
    bool Confirm(const QString&) override { return false; }
    void ShowMessage(const QString& text) override { std::fprintf(stderr, "%s\n", qPrintable(text)); }
    void ShowError(const QString& text) override {
        std::fprintf(stderr, "%s\n", qPrintable(text));
        failed = true;
    }

    QString activePageCaption() const override {
        return form_.activeSide() == FormSide::Back ? QStringLiteral("Arka Yüz") : QStringLiteral("Ön Yüz");
    }
    int RecognizePage(const QString& imageFile, SWords& words, QString& pageText) override {
        StringRecognitionSink sink;
        int resolution = static_cast<int>(dm_->values().workingResolution);
        const int orientation = ::RecognizePage(dm_->ocr(), imageFile, words, resolution, true, sink);
        dm_->values().workingResolution = resolution;
        pageText = sink.plainText;
        return orientation;
    }
    std::optional<QString> AskDocumentType(const QStringList&) override { return std::nullopt; }
    QString RecognizeAreaText(const QString& imageFile) override {
        return RecognizeAreaFile(dm_->ocr(), imageFile, static_cast<int>(dm_->values().workingResolution));
    }
    void ClearReadingForm() override { dm_->records().ClearReadingForm(); }
    void SaveRecord() override { dm_->records().Kaydet(); }
    void FitSideViews() override {}

    bool failed = false;

private:
    TFDM*& dm_;
    ReadingForm& form_;
};

QJsonObject recordAsJson(const QSqlRecord& record) {
    QJsonObject json;
    for (int i = 0; i < record.count(); ++i) {
        const QString name = record.fieldName(i).toUpper();
        const QVariant value = record.value(i);
        const KimlikColumn* column = FindKimlikColumn(name);
        if (column && column->type == ColumnType::DateTime) {
            // A time of day alone is stored on the day the old date arithmetic starts from.
            const QDateTime moment = DateTimeOfValue(value);
            json.insert(name, moment.isValid() && moment.date() == QDate(1899, 12, 30)
                                  ? moment.time().toString(QStringLiteral("HH:mm:ss"))
                                  : DateTextOfValue(value));
        } else {
            json.insert(name, value.isNull() ? QString() : value.toString());
        }
    }
    return json;
}

} // namespace

int RunHeadlessReading(const QString& programFolder, const QStringList& files) {
    ReadingForm form;
    ImageSlots slots;
    TFDM* dmPointer = nullptr;
    HeadlessHost host(dmPointer, form);
    TFDM dm(programFolder, host, form, slots);
    dmPointer = &dm;
    dm.create(QSize(873, 672));
    if (host.failed) {
        return 2;
    }
    AppSettings& v = dm.values();
    ReadingDriver* driverPointer = nullptr;
    auto place = [&driverPointer] { driverPointer->PlaceImageForSide(); };
    CardReader cards(form, dm.cardTemplates(), place, v.dateSeparator);
    MrzReader zones(form, dm.settings(), v.barkodluKimlikTanimFile, place, host);
    zones.setDateSeparator(v.dateSeparator);
    zones.setNationalityIntoBirthplace(v.nationalityIntoBirthplace);
    ReadingDriver driver(form, slots, dm.settings(), v, dm.cardTemplates(), cards, zones, host, host);
    driverPointer = &driver;
    dm.records().ClearReadingForm();

    // A file that cannot be read or saved must not hide the records the other files made: every
    // saved record is printed, the failures are named on stderr and make the exit code non-zero.
    QList<qint64> savedIds;
    bool anyFailed = false;
    for (const QString& file : files) {
        host.failed = false;
        try {
            if (!LoadGivenFile(file, slots)) {
                RaiseError(QStringLiteral("Resim Bulunamadı... %1").arg(file));
            }
            if (slots.isEmpty(ImageSlot::On)) {
                CopyImage(slots, ImageSlot::Temp, ImageSlot::On);
            }
            driver.ReadDocument();
        } catch (const EException& error) {
            host.ShowError(error.text());
        }
        const qint64 id = form.text(QStringLiteral("EDIT_KIMLIKID")).toLongLong();
        if (host.failed || id <= 0) {
            std::fprintf(stderr, "%s: kayıt yapılamadı.\n", qPrintable(file));
            anyFailed = true;
        } else if (!savedIds.contains(id)) {
            savedIds << id;
        }
    }
    // One record per line, as it stands after the last file (a card's back joins its front's record).
    for (const qint64 id : savedIds) {
        const QByteArray json =
            QJsonDocument(recordAsJson(dm.records().store().recordById(id))).toJson(QJsonDocument::Compact);
        std::fwrite(json.constData(), 1, static_cast<size_t>(json.size()), stdout);
        std::fputc('\n', stdout);
    }
    dm.shutdown();
    return anyFailed ? 1 : 0;
}
