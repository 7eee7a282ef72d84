#pragma once

#include <QScrollArea>
#include <QStringList>

class ConnectionFields;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;

// "Temel Ayarlar": the settings sites change most, as fields over the text of the "Program Ayarları"
// editor. Each change is written into that text at once, to the same keys an operator would type
// there, so both tabs always agree and the window's save stores them with the rest; when the page
// shows again it reads the text anew. The scanner field is the window's own scanner list.
class BasicSettingsPage : public QScrollArea {
    Q_OBJECT
public:
    BasicSettingsPage(QPlainTextEdit* settingsText, QComboBox* scannerList, const QString& programFolder,
                      const QString& keyFile, QWidget* parent = nullptr);

    // Fills every field from the settings text.
    void load();

protected:
    void showEvent(QShowEvent* event) override;

private:
    enum Transfer { None, Window, WebPage, FrontOffice };

    QWidget* buildScanner(QComboBox* scannerList);
    QWidget* buildDatabase(const QString& programFolder, const QString& keyFile);
    QWidget* buildTransfer(const QString& programFolder, const QString& keyFile);
    QWidget* buildRetention();
    QString value(const QString& section, const QString& key, const QString& fallback) const;
    // Writes the key into the text; a key that is not there is not added for its default value.
    void store(const QString& section, const QString& key, const QString& text, const QString& fallback = {});
    void loadTransfer();
    void storeTransfer();
    void showTransfer();

    QPlainTextEdit* text_;
    bool loading_ = false;
    QComboBox* resolution_ = nullptr;
    ConnectionFields* records_ = nullptr;
    QButtonGroup* transfer_ = nullptr;
    QWidget* webFields_ = nullptr;
    QLineEdit* devTools_ = nullptr;
    QLineEdit* webForm_ = nullptr;
    QLabel* windowNote_ = nullptr;
    ConnectionFields* frontOffice_ = nullptr;
    QSpinBox* imageDays_ = nullptr;
    QSpinBox* personalDays_ = nullptr;
    QCheckBox* keepUntransferred_ = nullptr;
    // The target windows as loaded, put back when "Başka programın penceresi" is chosen again.
    QStringList targetForms_;
};
