#include "app/headless_reading.h"

#include "core/date_rules.h"
#include "core/document_expiry.h"
#include "core/eexception.h"
#include "core/guest_record.h"
#include "core/image_slots.h"
#include "core/kimlik_columns.h"
#include "core/prompter.h"
#include "core/reading_form.h"
#include "ocr/recognize_in_background.h"
#include "ocr/time_limited_work.h"
#include "output/card_binding.h"
#include "output/card_rendering.h"
#include "output/card_template_file.h"
#include "reading/mrz_reader.h"
#include "records/record_commands.h"
#include "records/record_store.h"
#include "records/record_texts.h"
#include "session/reading_desk.h"
#include "session/reading_pipeline.h"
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

// Without a window: messages go to stderr, questions are answered No; there is no scanner and no
// chooser, only the files named on the command line.
class StderrPrompter : public Prompter {
public:
    void ShowStatus(const QString&) override {}
    bool Confirm(const QString&) override { return false; }
    void ShowMessage(const QString& text) override { std::fprintf(stderr, "%s\n", qPrintable(text)); }
    void ShowError(const QString& text) override {
        std::fprintf(stderr, "%s\n", qPrintable(text));
        failed = true;
    }

    bool failed = false;
};

class NoScreen : public ScanScreen {
public:
    bool AcquireFromScanner() override { return false; }
    std::optional<QString> ChoosePicture() override { return std::nullopt; }
    void BringToFront() override {}
    void Minimise() override {}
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

// Beside the columns: present (true) when the document's expiry date lies before the day of the reading.
const QString kExpiredKey = QStringLiteral("suresi_dolmus");

// The columns whose zone check digit failed even after look-alike mending, in the order checked.
QJsonArray CheckDigitFailures(const GuestRecord& record) {
    QJsonArray failed;
    for (const QString& column : record.failedColumns()) {
        if (record.failedChecks().value(column) == kCheckDigitFails) {
            failed.append(column);
        }
    }
    return failed;
}

// What the files made: the records saved, in the order first saved, with their failed checks.
struct SavedRecords {
    QList<qint64> ids;
    QHash<qint64, QJsonArray> failedChecks;
    bool anyFailed = false;
};

// A file that cannot be read or saved must not hide the records the other files made: every saved
// record is kept, the failures are named on stderr.
SavedRecords ReadFiles(ReadingDesk& desk, const QStringList& files) {
    SavedRecords saved;
    for (const QString& file : files) {
        std::optional<ReadingResult> result;
        desk.session->requestScan(file, [&](const QString& error) {
            if (error.isEmpty()) {
                result = desk.reading->lastResult();
            }
        });
        if (!result || result->record.id() <= 0) {
            std::fprintf(stderr, "%s: kayıt yapılamadı.\n", qPrintable(file));
            saved.anyFailed = true;
            continue;
        }
        const qint64 id = result->record.id();
        if (!saved.ids.contains(id)) {
            saved.ids << id;
        }
        // A back joining its front's record keeps what the front's zone failed.
        if (const QJsonArray failed = CheckDigitFailures(result->record); !failed.isEmpty()) {
            saved.failedChecks[id] = failed;
        }
    }
    return saved;
}

// One record per line, as it stands after the last file (a card's back joins its front's record).
void PrintRecords(RecordStore& store, const SavedRecords& saved) {
    for (const qint64 id : saved.ids) {
        QJsonObject record = recordAsJson(store.recordById(id));
        if (saved.failedChecks.contains(id)) {
            record.insert(kFailedChecksKey, saved.failedChecks.value(id));
        }
        if (DocumentExpired(store.guestRecord(id).text(columns::kExpiryDate), QDate::currentDate())) {
            record.insert(kExpiredKey, true);
        }
        const QByteArray json = QJsonDocument(record).toJson(QJsonDocument::Compact);
        std::fwrite(json.constData(), 1, static_cast<size_t>(json.size()), stdout);
        std::fputc('\n', stdout);
    }
}

// The registration card of the last record read, as the window's print preview writes it; false with
// the reason on stderr when there is no record or the file cannot be written.
bool WriteLastCard(const QString& programFolder, RecordStore& store, const SavedRecords& saved,
                   const QString& pdfPath) {
    if (saved.ids.isEmpty()) {
        std::fprintf(stderr, "%s: kayıt olmadığından kayıt kartı yazılmadı.\n", qPrintable(pdfPath));
        return false;
    }
    try {
        const QByteArray text = CardTemplateFile(programFolder).load();
        const CardValues values{RecordTexts(store.recordById(saved.ids.last())), QDateTime::currentDateTime(),
                                1};
        WriteCardPdf(BindCard(text, values), pdfPath);
    } catch (const EException& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text()));
        return false;
    }
    return true;
}

} // namespace

int RunHeadlessReading(const QString& programFolder, const QStringList& files, const QString& cardPdf) {
    ReadingForm form;
    ImageSlots slots;
    StderrPrompter prompter;
    NoScreen screen;
    StartupSequence startup(programFolder, prompter, form, slots);
    startup.create(QSize(873, 672));
    if (prompter.failed) {
        return 2;
    }
    for (const QString& problem : startup.definitionProblems()) {
        std::fprintf(stderr, "%s\n", qPrintable(problem));
    }
    NoTargetTransfer transfer;
    // The document-type question is answered as cancelled.
    const std::unique_ptr<ReadingDesk> desk = BuildReadingDesk(ReadingDeskParts{
        form, slots, startup.settings(), startup.values(), startup.deskState(), startup.cardTemplates(),
        EngineRecognition(startup.ocr(), startup.values(), startup.deskState(), [] { return true; }),
        RecordKeepingOf(startup.records()),
        ReadingPrompts{{}, [](const QStringList&) { return std::optional<QString>(); }}, prompter, screen,
        transfer});
    startup.records().clearReadingForm();

    const SavedRecords saved = ReadFiles(*desk, files);
    PrintRecords(startup.records().store(), saved);
    int exitCode = saved.anyFailed ? 1 : 0;
    if (!cardPdf.isEmpty() && !WriteLastCard(programFolder, startup.records().store(), saved, cardPdf)) {
        exitCode = 1;
    }
    if (AbandonedWorksRunning() > 0) {
        // A recognition that ran past its limit still holds the engine and may never end; the records
        // are committed and printed, so the program ends without waiting for it.
        std::fflush(stdout);
        std::fflush(stderr);
        std::_Exit(exitCode);
    }
    return exitCode;
}
