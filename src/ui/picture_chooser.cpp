/*
 * Runs a Qt-drawn open-file dialog filtered to the decodable image formats and remembers where the
 * last accepted file lay, so the next choice starts there.
 */
#include "ui/picture_chooser.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>

QString PictureChooser::nameFilter() {
    QStringList patterns;
    for (const QByteArray& suffix : QImageReader::supportedImageFormats()) {
        patterns << QStringLiteral("*.") + QString::fromLatin1(suffix);
    }
    // With only png and jpg supported, the filter would read "Resimler (*.png *.jpg);;Tüm Dosyalar
    // (*)", where ;; separates the two choices.
    return QStringLiteral("Resimler (%1);;Tüm Dosyalar (*)").arg(patterns.join(QLatin1Char(' ')));
}

std::optional<QString> PictureChooser::choose(QWidget* parent) {
    QFileDialog dialog(parent, QStringLiteral("Resim Seç"), lastFolder_, nameFilter());
    dialog.setObjectName(QStringLiteral("OPD"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // The same dialog on every desktop, and one the tests can drive.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (!lastFile_.isEmpty()) {
        dialog.selectFile(lastFile_);
    }
    // A cancelled dialog leaves the remembered folder and file as they were.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    const QString path = dialog.selectedFiles().constFirst();
    lastFolder_ = QFileInfo(path).absolutePath();
    lastFile_ = QFileInfo(path).fileName();
    return path;
}
