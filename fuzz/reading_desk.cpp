/*
 * Builds the fuzz desk and reads its one page with it. The constructor makes the Config, Temp and
 * Arsiv folders below the program folder, points the settings values at files there, and wires the
 * card reader, the zone reader, a fixed recognition, a record keeping without a database and a
 * last-name dialog into a ReadingPipeline. ReadPage then clears the form, puts a blank page in the
 * work slot and runs readDocument on it.
 */
#include "reading_desk.h"

#include "core/eexception.h"
#include "fuzz_support.h"
#include "ocr/recognize_page.h"

#include <QFile>
#include <QImage>

namespace fuzz {

ReadingDesk::ReadingDesk(Words page, QString pageText)
    : page_(std::move(page)), pageText_(std::move(pageText)), settings_(ProgramFolder()),
      templates_(BuildCardTemplates()) {
    const QString folder = ProgramFolder();
    QDir().mkpath(folder + QStringLiteral("Config"));
    QDir().mkpath(folder + QStringLiteral("Temp"));
    QDir().mkpath(folder + QStringLiteral("Arsiv"));
    values.configFolder = folder + QStringLiteral("Config/");
    values.kimlikTanimFile = values.configFolder + QStringLiteral("KimlikTanim.cfg");
    values.barkodluKimlikTanimFile = values.configFolder + QStringLiteral("BarkodluKimlikTanim.cfg");
    values.tempFolder = folder + QStringLiteral("Temp/");
    values.lastOcrImage = values.tempFolder + QStringLiteral("LastOcr.jpg");
    values.selectionImage = values.tempFolder + QStringLiteral("Selection.tif");
    values.archiveFolder = folder + QStringLiteral("Arsiv/");
    state.autoIdentify = true;
    values.minimumTypeScore = 0.5;
    values.nationalityIntoBirthplace = true;

    // The two readers are made here, not in the initializer list, because they take
    // values.dateSeparator and the zone definition path, which are only set in the body above.
    cards_ = std::make_unique<CardReader>(templates_, values.dateSeparator);
    zones_ = std::make_unique<MrzReader>(settings_, values.barkodluKimlikTanimFile);
    zones_->setNationalityIntoBirthplace(values.nationalityIntoBirthplace);
    Recognition recognition;
    // Ignores the image path and appends the fixed words to whatever the list already holds, so
    // every page the pipeline recognises reads the same.
    recognition.page = [this](const QString&, Words& words, RecognitionSink& sink) {
        words.insert(words.end(), page_.begin(), page_.end());
        sink.SetPlainText(pageText_);
        return PagePose{};
    };
    // Every rectangle cut out of the page reads as the same text, whatever the definitions place
    // there.
    recognition.area = [](const QString&) { return QStringLiteral("ALAN 123"); };
    // Each record "saves" with id 1, so the pipeline treats every reading as stored; the second
    // callback clears the form.
    RecordKeeping records{[](const GuestRecord&, AuditAction) {
                              SaveOutcome saved;
                              saved.id = 1;
                              return saved;
                          },
                          [this] { form_.clear(); },
                          {},
                          {}};
    // An empty list of names gives no choice, which the pipeline meets as a cancelled dialog.
    ReadingPrompts prompts{{}, [](const QStringList& names) {
                               return names.isEmpty() ? std::nullopt : std::optional<QString>(names.last());
                           }};
    reading_ = std::make_unique<ReadingPipeline>(
        ReadingPipeline::Parts{form_, slots_, settings_, values, state, templates_, *cards_, *zones_,
                               recognition, records, prompts, prompter_});
}

void ReadingDesk::ReadPage() {
    // Clearing first keeps fields from the previous input out of this reading.
    form_.clear();
    // The pixels carry nothing: a white 400×260 grey page only gives the work slot an image, and
    // the words come from the recognition above.
    QImage page(400, 260, QImage::Format_Grayscale8);
    page.fill(255);
    slots_.setImage(ImageSlot::Work, page);
    try {
        reading_->readDocument();
    } catch (const EException&) {
        // The program shows these to the operator and goes on.
    }
    // Removing the archived picture keeps the Arsiv folder from growing with every input.
    if (!reading_->archiveImagePath().isEmpty()) {
        QFile::remove(reading_->archiveImagePath());
    }
}

} // namespace fuzz
