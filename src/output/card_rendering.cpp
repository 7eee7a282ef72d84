/*
 * Turns a bound card into output. PaintCard draws it with Qt SVG onto any painter, and
 * WriteCardPdf passes the SVG to the external rsvg-convert program through its standard input.
 * When VIZOR_NO_SVG is defined, RequireCardPainting raises an error and PaintCard only writes a
 * notice into the page. The drawing path installs the Arial substitution through
 * UseMetricCompatibleFonts before rendering.
 */
#include "output/card_rendering.h"

#include "core/eexception.h"

#include <QDir>
#include <QFont>
#include <QPainter>
#include <QProcess>
#ifndef VIZOR_NO_SVG
#include <QSvgRenderer>
#endif

void UseMetricCompatibleFonts() {
    // The static is initialised once per process, even with concurrent callers, so the
    // substitution is inserted only on the first call.
    static const bool done = [] {
        QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
        return true;
    }();
    Q_UNUSED(done);
}

#ifdef VIZOR_NO_SVG

void RequireCardPainting() {
    RaiseError(QStringLiteral("Bu Vizor kurulumu SVG desteği olmadan yapıldı; kayıt kartı çizilemez."));
}

void PaintCard(QPainter& painter, const QByteArray&, const QRectF& page) {
    painter.drawText(page, Qt::AlignCenter, QStringLiteral("Kayıt kartı bu kurulumda çizilemez."));
}

#else

void RequireCardPainting() {}

void PaintCard(QPainter& painter, const QByteArray& boundCard, const QRectF& page) {
    UseMetricCompatibleFonts();
    QSvgRenderer renderer(boundCard);
    // The card is scaled uniformly into the page rather than stretched to the page's shape.
    renderer.setAspectRatioMode(Qt::KeepAspectRatio);
    renderer.render(&painter, page);
}

#endif

void WriteCardPdf(const QByteArray& boundCard, const QString& pdfPath) {
    const QString a4Width = QStringLiteral("210mm");
    const QString a4Height = QStringLiteral("297mm");
    QProcess convert;
    // Page and drawing are both A4, so the card fills the page while keeping its proportions; the
    // card itself is read from standard input.
    convert.start(QStringLiteral("rsvg-convert"),
                  {QStringLiteral("--format=pdf"), QStringLiteral("--page-width=") + a4Width,
                   QStringLiteral("--page-height=") + a4Height, QStringLiteral("--width=") + a4Width,
                   QStringLiteral("--height=") + a4Height, QStringLiteral("--keep-aspect-ratio"),
                   QStringLiteral("--output=") + pdfPath});
    QString why;
    if (!convert.waitForStarted(10000)) {
        // The program the card is made with is part of the package; a desk without it is told which.
        why = convert.error() == QProcess::FailedToStart
                  ? QStringLiteral("PDF'i yazan rsvg-convert programı bulunamadı; \"librsvg2-bin\" paketini "
                                   "kurun.\n") +
                        convert.errorString()
                  : convert.errorString();
    } else {
        convert.write(boundCard);
        // Closing the input tells rsvg-convert that the card is complete; otherwise it would keep
        // waiting for more.
        convert.closeWriteChannel();
        if (!convert.waitForFinished(60000)) {
            convert.kill();
            // Waited on after kill, so the killed process is collected before the error is raised.
            convert.waitForFinished();
            why = QStringLiteral("rsvg-convert yanıt vermedi");
        } else if (convert.exitStatus() != QProcess::NormalExit || convert.exitCode() != 0) {
            why = QString::fromLocal8Bit(convert.readAllStandardError()).trimmed();
        }
    }
    if (!why.isEmpty()) {
        RaiseError(
            QStringLiteral("PDF dosyası yazılamadı: %1\n%2").arg(QDir::toNativeSeparators(pdfPath), why));
    }
}
