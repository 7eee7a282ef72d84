#include "app/headless_reading.h"

#include "core/date_rules.h"
#include "core/edit_names.h"
#include "core/eexception.h"
#include "core/image_slots.h"
#include "core/kimlik_columns.h"
#include "core/prompter.h"
#include "core/reading_form.h"
#include "ocr/recognize_in_background.h"
#include "ocr/time_limited_work.h"
#include "reading/mrz_reader.h"
#include "reading/reading_driver.h"
#include "records/record_commands.h"
#include "session/reading_desk.h"
#include "session/scan_screen.h"
#include "session/scan_session.h"
#include "session/startup_sequence.h"
#include "transfer/record_transfer.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlField>
#include <QSqlRecord>
#include <cstdio>
#include <cstdlib>

namespace {

// Messages go to stderr; questions are answered No, the document-type dialog as cancelled; there is
// no scanner and no chooser, only the files named on the command line.
class HeadlessHost : public Prompter, public ReadingHost, public ScanScreen {
public:
    explicit HeadlessHost(StartupSequence*& dm) : startup_(dm) {}

    void ShowStatus(const QString&) override {}
    bool Confirm(const QString&) override { return false; }
    void ShowMessage(const QString& text) override { std::fprintf(stderr, "%s\n", qPrintable(text)); }
    void ShowError(const QString& text) override {
        std::fprintf(stderr, "%s\n", qPrintable(text));
        failed = true;
    }

    PagePose RecognizePage(const QString& imageFile, Words& words, QString& pageText) override {
        StringRecognitionSink sink;
        int resolution = static_cast<int>(startup_->deskState().workingResolution);
        PagePose pose;
        pose.orientation = RecognizePageInBackground(startup_->ocr(), imageFile, words, resolution, true,
                                                     sink, &pose.slant, timeLimit());
        startup_->deskState().workingResolution = resolution;
        pageText = sink.plainText;
        return pose;
    }
    std::optional<QString> AskDocumentType(const QStringList&) override { return std::nullopt; }
    QString RecognizeAreaText(const QString& imageFile) override {
        return RecognizeAreaInBackground(startup_->ocr(), imageFile,
                                         static_cast<int>(startup_->deskState().workingResolution),
                                         timeLimit());
    }
    void ClearReadingForm() override { startup_->records().ClearReadingForm(); }
    void SaveRecord() override { startup_->records().Kaydet(AuditAction::Read); }
    void FitSideViews() override {}

    bool AcquireFromScanner() override { return false; }
    std::optional<QString> ChoosePicture() override { return std::nullopt; }
    void BringToFront() override {}
    void Minimise() override {}

    bool failed = false;

private:
    std::chrono::seconds timeLimit() const {
        return std::chrono::seconds(startup_->values().recognitionTimeLimitSeconds);
    }
    StartupSequence*& startup_;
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

// Beside the columns: the columns whose zone check digit failed even after look-alike mending.
const QString kFailedChecksKey = QStringLiteral("kontrol_hanesi_tutmayan");

QJsonArray ColumnsOfEdits(const QStringList& edits) {
    QJsonArray columns;
    for (const QString& edit : edits) {
        columns.append(edit.section(QLatin1Char('_'), 1));
    }
    return columns;
}

} // namespace

int RunHeadlessReading(const QString& programFolder, const QStringList& files) {
    ReadingForm form;
    ImageSlots slots;
    StartupSequence* dmPointer = nullptr;
    HeadlessHost host(dmPointer);
    StartupSequence dm(programFolder, host, form, slots);
    dmPointer = &dm;
    dm.create(QSize(873, 672));
    if (host.failed) {
        return 2;
    }
    for (const QString& problem : dm.definitionProblems()) {
        std::fprintf(stderr, "%s\n", qPrintable(problem));
    }
    NoTargetTransfer transfer;
    const std::unique_ptr<ReadingDesk> desk =
        BuildReadingDesk(ReadingDeskParts{form, slots, dm.settings(), dm.values(), dm.deskState(),
                                          dm.cardTemplates(), host, host, host, transfer});
    dm.records().ClearReadingForm();

    // A file that cannot be read or saved must not hide the records the other files made: every
    // saved record is printed, the failures are named on stderr and make the exit code non-zero.
    QList<qint64> savedIds;
    QHash<qint64, QJsonArray> failedChecks;
    bool anyFailed = false;
    for (const QString& file : files) {
        bool fileFailed = false;
        desk->zones->ForgetChecks();
        desk->session->requestScan(file,
                                   [&fileFailed](const QString& error) { fileFailed = !error.isEmpty(); });
        const qint64 id = form.text(edits::kRecordId).toLongLong();
        if (fileFailed || id <= 0) {
            std::fprintf(stderr, "%s: kayıt yapılamadı.\n", qPrintable(file));
            anyFailed = true;
        } else {
            if (!savedIds.contains(id)) {
                savedIds << id;
            }
            // A back joining its front's record keeps what the front's zone failed.
            if (!desk->zones->failedChecks().isEmpty()) {
                failedChecks[id] = ColumnsOfEdits(desk->zones->failedChecks());
            }
        }
    }
    // One record per line, as it stands after the last file (a card's back joins its front's record).
    for (const qint64 id : savedIds) {
        QJsonObject record = recordAsJson(dm.records().store().recordById(id));
        if (failedChecks.contains(id)) {
            record.insert(kFailedChecksKey, failedChecks.value(id));
        }
        const QByteArray json = QJsonDocument(record).toJson(QJsonDocument::Compact);
        std::fwrite(json.constData(), 1, static_cast<size_t>(json.size()), stdout);
        std::fputc('\n', stdout);
    }
    const int exitCode = anyFailed ? 1 : 0;
    if (AbandonedWorksRunning() > 0) {
        // A recognition that ran past its limit still holds the engine and may never end; the records
        // are committed and printed, so the program ends without waiting for it.
        std::fflush(stdout);
        std::fflush(stderr);
        std::_Exit(exitCode);
    }
    return exitCode;
}
