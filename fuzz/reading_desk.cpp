#include "reading_desk.h"

#include "core/eexception.h"
#include "fuzz_support.h"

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
    values.autoIdentify = true;
    values.minimumTypeScore = 0.5;
    values.nationalityIntoBirthplace = true;

    auto place = [this] { driver_->PlaceImageForSide(); };
    cards_ = std::make_unique<CardReader>(form_, templates_, place, values.dateSeparator);
    zones_ = std::make_unique<MrzReader>(form_, settings_, values.barkodluKimlikTanimFile, place, prompter_);
    zones_->setNationalityIntoBirthplace(values.nationalityIntoBirthplace);
    driver_ = std::make_unique<ReadingDriver>(form_, slots_, settings_, values, templates_, *cards_, *zones_,
                                              *this, prompter_);
}

void ReadingDesk::ReadPage() {
    form_.clear();
    QImage page(400, 260, QImage::Format_Grayscale8);
    page.fill(255);
    slots_.setImage(ImageSlot::Work, page);
    try {
        driver_->ReadDocument();
    } catch (const EException&) {
        // The program shows these to the operator and goes on.
    }
    if (!driver_->ArchiveImagePath().isEmpty()) {
        QFile::remove(driver_->ArchiveImagePath());
    }
}

PagePose ReadingDesk::RecognizePage(const QString&, Words& words, QString& pageText) {
    words.insert(words.end(), page_.begin(), page_.end());
    pageText = pageText_;
    return {};
}

std::optional<QString> ReadingDesk::AskDocumentType(const QStringList& names) {
    if (names.isEmpty()) {
        return std::nullopt;
    }
    return names.last();
}

QString ReadingDesk::RecognizeAreaText(const QString&) {
    return QStringLiteral("ALAN 123");
}

} // namespace fuzz
