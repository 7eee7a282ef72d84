/*
 * Builds the program's modal boxes on QMessageBox, all titled kApplicationTitle, and keeps the
 * application-wide busy cursor paired with one flag.
 */
#include "ui/message_boxes.h"

#include "core/app_title.h"

#include <QApplication>
#include <QMessageBox>

bool AskYesNoCancel(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Question, kApplicationTitle, text,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent);
    box.setObjectName(QStringLiteral("ConfirmBox"));
    // Cancel, No and closing the box all give false.
    return box.exec() == QMessageBox::Yes;
}

void BusyCursor::show(bool busy) {
    // Repeated calls with the same value do nothing, so each override push gets exactly one
    // restore.
    if (busy == shown_) {
        return;
    }
    if (busy) {
        QApplication::setOverrideCursor(Qt::BusyCursor);
    } else {
        QApplication::restoreOverrideCursor();
    }
    shown_ = busy;
}

void ShowInformationBox(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Information, kApplicationTitle, text, QMessageBox::Ok, parent);
    box.exec();
}

void ShowErrorBox(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Critical, kApplicationTitle, text, QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("ErrorBox"));
    box.exec();
}
