#pragma once

#include <QByteArray>
#include <QPrintPreviewDialog>

class QPrinter;

// The print preview of a registration card: Qt's preview window on an A4 printer, from which the
// operator prints, plus "PDF olarak kaydet", which asks for a file and writes the card there.
class CardPrintPreview : public QPrintPreviewDialog {
    Q_OBJECT
public:
    // pdfName: the file name the save dialog proposes.
    CardPrintPreview(QByteArray boundCard, QString pdfName, QWidget* parent = nullptr);
    ~CardPrintPreview() override;

    // Writes the card to a PDF the operator chooses; errors are shown.
    void saveAsPdf();

private:
    void paintCard(QPrinter* printer);

    QByteArray card_;
    QString pdfName_;
};
