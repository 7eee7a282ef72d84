// The registration card template "Forms/RegCard.svg" as a print uses it: read from the program folder,
// checked, and filled with a record's texts and its two side pictures.
#include "core/eexception.h"
#include "fuzz_support.h"
#include "output/card_binding.h"
#include "output/card_template_file.h"

#include <QFile>
#include <QImage>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::EnsureApplication(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const CardValues values = [] {
        CardValues v;
        QImage front(60, 38, QImage::Format_RGB32);
        front.fill(Qt::darkCyan);
        const QString frontPath = fuzz::ProgramFolder() + QStringLiteral("on.png");
        front.save(frontPath);
        v.fields = {{QStringLiteral("ADI"), QStringLiteral("AYŞE & <NUR>")},
                    {QStringLiteral("SOYADI"), QStringLiteral("ÇELİK \"{{ADI}}\"")},
                    {QStringLiteral("ONYUZ"), frontPath},
                    {QStringLiteral("ARKAYUZ"), fuzz::ProgramFolder() + QStringLiteral("yok.png")}};
        v.printedAt = QDateTime(QDate(2026, 12, 16), QTime(21, 0));
        v.page = 2;
        return v;
    }();
    // An empty input stands for a missing file, which the program replaces by the built-in card.
    const QString path = fuzz::WriteFile(QStringLiteral("Forms/RegCard.svg"), fuzz::Bytes(data, size));
    if (size == 0) {
        QFile::remove(path);
    }
    try {
        const QByteArray text = CardTemplateFile(fuzz::ProgramFolder()).load();
        if (const auto error = FindTemplateError(text)) {
            DescribeTemplateError(*error);
            return 0;
        }
        BindCard(text, values);
    } catch (const EException&) {
        // Shown to the operator instead of the card.
    }
    return 0;
}
