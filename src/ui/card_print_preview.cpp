/*
 * Sets up Qt's print preview on an A4 portrait printer and paints the stored card onto the full
 * paper whenever the preview or a print asks through paintRequested. A save-as-PDF action is added
 * to the dialog's own toolbar when one is found, and writes the same card bytes to a chosen file.
 */
#include "ui/card_print_preview.h"

#include "core/eexception.h"
#include "output/card_rendering.h"
#include "ui/message_boxes.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QPainter>
#include <QPrinter>
#include <QStandardPaths>
#include <QStyle>
#include <QToolBar>

CardPrintPreview::CardPrintPreview(QByteArray boundCard, QString pdfName, QWidget* parent)
    : QPrintPreviewDialog(parent), card_(std::move(boundCard)), pdfName_(std::move(pdfName)) {
    QPrinter* paper = printer();
    paper->setPageSize(QPageSize(QPageSize::A4));
    paper->setPageOrientation(QPageLayout::Portrait);
    // The card carries its own margins.
    paper->setFullPage(true);
    paper->setDocName(QStringLiteral("Kayıt Kartı"));
    setObjectName(QStringLiteral("CardPrintPreview"));
    setWindowTitle(QStringLiteral("Kayıt Kartı"));
    resize(760, 900);
    connect(this, &QPrintPreviewDialog::paintRequested, this, &CardPrintPreview::paintCard);
    // findChild returns the first toolbar the preview built; without one no PDF action is added.
    if (auto* tools = findChild<QToolBar*>()) {
        tools->addSeparator();
        QAction* pdf =
            tools->addAction(style()->standardIcon(QStyle::SP_DialogSaveButton),
                             QStringLiteral("PDF olarak kaydet"), this, &CardPrintPreview::saveAsPdf);
        pdf->setObjectName(QStringLiteral("PdfOlarakKaydet"));
        if (auto* button = tools->widgetForAction(pdf)) {
            button->setObjectName(QStringLiteral("PdfOlarakKaydetButton"));
        }
    }
}

CardPrintPreview::~CardPrintPreview() = default;

void CardPrintPreview::paintCard(QPrinter* printer) {
    QPainter painter(printer);
    // The card's rectangle is the whole paper in device pixels, which matches the full-page mode
    // set above.
    PaintCard(painter, card_, QRectF(QPointF(0, 0), printer->paperRect(QPrinter::DevicePixel).size()));
}

void CardPrintPreview::saveAsPdf() {
    QFileDialog ask(
        this, QStringLiteral("PDF olarak kaydet"),
        QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(pdfName_),
        QStringLiteral("PDF (*.pdf)"));
    ask.setObjectName(QStringLiteral("PdfFileDialog"));
    ask.setAcceptMode(QFileDialog::AcceptSave);
    ask.setDefaultSuffix(QStringLiteral("pdf"));
    // Cancelling or choosing no file ends here without writing.
    if (ask.exec() != QDialog::Accepted || ask.selectedFiles().isEmpty()) {
        return;
    }
    try {
        WriteCardPdf(card_, ask.selectedFiles().constFirst());
    } catch (const EException& error) {
        // A write failure is shown in an error box and the preview stays open.
        ShowErrorBox(this, error.text());
    }
}
