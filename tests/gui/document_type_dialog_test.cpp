/*
 * Checks DocumentTypeDialog in both its uses. "Devam" (SBOk) stays disabled, and neither Enter nor
 * a click accepts, until a kind is picked from cbKimlik (Reading) or typed into it (Teaching);
 * chosenText then returns that kind.
 */
#include "ui/document_type_dialog.h"

#include <QComboBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

// "Kimlik Seçimi": "Devam" waits until a kind is chosen or typed; Enter does nothing before that.
class DocumentTypeDialogTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void devamNeedsAKind() {
        const QStringList names{QStringLiteral("TC Nüfus Cüzdanı-Ön Yüz"), QStringLiteral("PASAPORT")};
        for (const auto use : {DocumentTypeDialog::Use::Reading, DocumentTypeDialog::Use::Teaching}) {
            DocumentTypeDialog dialog(names, QImage(), nullptr, use);
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("SBOk"));
            auto* kinds = dialog.findChild<QComboBox*>(QStringLiteral("cbKimlik"));
            QVERIFY(ok && kinds);
            QSignalSpy accepted(&dialog, &QDialog::accepted);
            QVERIFY(!ok->isEnabled());
            // Enter and a click on the disabled button must both leave the accepted count at zero.
            QTest::keyClick(&dialog, Qt::Key_Return);
            ok->click();
            QCOMPARE(accepted.count(), 0);
            if (use == DocumentTypeDialog::Use::Teaching) {
                // Blank text counts as no kind, so spaces alone keep the button disabled.
                kinds->setEditText(QStringLiteral("   "));
                QVERIFY(!ok->isEnabled());
                kinds->setEditText(QStringLiteral("OTEL KARTI"));
            } else {
                kinds->setCurrentIndex(1);
            }
            QVERIFY(ok->isEnabled());
            ok->click();
            QCOMPARE(accepted.count(), 1);
            QCOMPARE(dialog.chosenText(),
                     use == DocumentTypeDialog::Use::Teaching ? QStringLiteral("OTEL KARTI") : names[1]);
        }
    }
};

QTEST_MAIN(DocumentTypeDialogTest)
#include "document_type_dialog_test.moc"
