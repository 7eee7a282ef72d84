/*
 * Stores the site's card template as a file. load creates the folder and, when the file is
 * missing, writes the built-in card through save before reading it. save refuses any text that
 * FindTemplateError rejects and leaves the existing file in place.
 */
#include "output/card_template_file.h"

#include "core/eexception.h"
#include "core/file_error.h"
#include "output/card_binding.h"
#include "output/registration_card_template.h"

#include <QDir>
#include <QFile>

// path_ is built from folder_, which is declared first and so initialised first; "/opt/app/" gives
// "/opt/app/Forms/RegCard.svg".
CardTemplateFile::CardTemplateFile(const QString& programFolder)
    : folder_(programFolder + QStringLiteral("Forms")), path_(folder_ + QStringLiteral("/RegCard.svg")) {}

QByteArray CardTemplateFile::load() const {
    if (!QDir().mkpath(folder_)) {
        RaiseError(QStringLiteral("Klasör oluşturulamadı: %1").arg(QDir::toNativeSeparators(folder_)));
    }
    if (!QFile::exists(path_)) {
        // The built-in card passes the same check as any saved text.
        save(BuiltInRegistrationCard());
    }
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly)) {
        RaiseError(QStringLiteral("Kayıt kartı şablonu okunamadı: %1\n%2")
                       .arg(QDir::toNativeSeparators(path_), file.errorString()));
    }
    return file.readAll();
}

void CardTemplateFile::save(const QByteArray& text) const {
    if (const auto error = FindTemplateError(text)) {
        RaiseError(QStringLiteral("Şablon kaydedilmedi; SVG olarak okunamıyor.\n%1")
                       .arg(DescribeTemplateError(*error)));
    }
    // A folder that cannot be made surfaces as the write's error below.
    QDir().mkpath(folder_);
    const QString cause = WriteWholeFile(path_, text);
    if (!cause.isEmpty()) {
        RaiseError(QStringLiteral("Kayıt kartı şablonu yazılamadı: %1\n%2")
                       .arg(QDir::toNativeSeparators(path_), cause));
    }
}
