// A guest form of another program, as a target for transfers in tests: caption "Misafir Kayıt",
// a panel of labelled edits and a list choice, and "Tamam", which prints every control's name and
// text (one "name=text" line each) and ends the program. "--fields N" makes a form of N edits instead
// (Alan1 to AlanN), for timing a transfer of a typical form.
#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTextStream>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("misafirformu"));
    QWidget window;
    window.setObjectName(QStringLiteral("MisafirKayit"));
    window.setWindowTitle(QStringLiteral("Misafir Kayıt"));
    auto* outer = new QVBoxLayout(&window);
    auto* panel = new QWidget(&window);
    auto* form = new QFormLayout(panel);
    QList<QWidget*> controls;
    QStringList names = {QStringLiteral("Adi"), QStringLiteral("Soyadi"), QStringLiteral("DogumTarihi"),
                         QStringLiteral("DogumYeri"), QStringLiteral("BelgeNo")};
    const QStringList arguments = QApplication::arguments();
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--fields"));
        at > 0 && at + 1 < arguments.size()) {
        names.clear();
        for (int i = 1; i <= arguments[at + 1].toInt(); ++i) {
            names << QStringLiteral("Alan%1").arg(i);
        }
    }
    for (const QString& name : names) {
        auto* edit = new QLineEdit(panel);
        edit->setObjectName(name);
        edit->setAccessibleName(name);
        form->addRow(name, edit);
        controls << edit;
    }
    auto* nationality = new QComboBox(panel);
    nationality->setObjectName(QStringLiteral("Uyruk"));
    nationality->setAccessibleName(QStringLiteral("Uyruk"));
    nationality->addItems({QStringLiteral("TÜRKİYE"), QStringLiteral("ALMANYA"), QStringLiteral("FRANSA")});
    form->addRow(QStringLiteral("Uyruk"), nationality);
    controls << nationality;
    outer->addWidget(panel);
    auto* ok = new QPushButton(QStringLiteral("Tamam"), &window);
    outer->addWidget(ok);
    QObject::connect(ok, &QPushButton::clicked, &app, [&] {
        QTextStream out(stdout);
        for (QWidget* control : controls) {
            const auto* edit = qobject_cast<QLineEdit*>(control);
            out << control->objectName() << '='
                << (edit ? edit->text() : static_cast<QComboBox*>(control)->currentText()) << '\n';
        }
        out.flush();
        app.quit();
    });
    window.resize(420, names.size() > 5 ? 40 + 30 * static_cast<int>(names.size()) : 300);
    window.move(40, 40);
    window.show();
    return app.exec();
}
