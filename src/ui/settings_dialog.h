#pragma once

#include "config/app_settings.h"
#include "config/config_text_file.h"

#include <QDialog>
#include <QStringList>
#include <functional>
#include <vector>

class Prompter;
class QComboBox;
class QPlainTextEdit;
class QTabWidget;

// The settings window: the scanner the scan command uses, "Temel Ayarlar" with fields for the
// settings sites change most, and the settings file and the five definition files as raw text, saved
// together.
class SettingsDialog : public QDialog {
    Q_OBJECT
public:
    // Names of the attached scanners in the driver's order; may block while the driver looks.
    using ScannerNames = std::function<QStringList()>;

    SettingsDialog(const AppSettings& values, const Settings& settings, Prompter& prompter,
                   ScannerNames scannerNames, QWidget* parent = nullptr);

    // "Tarayıcı Listesini Yenile"; errors go to the prompter's error box.
    void refreshScannerList();
    // "Ayarları ve Tarayıcıyı Kaydet": every editor to its file in a fixed order, then the
    // chosen scanner; a file that cannot be written stops the save there.
    void save();

private:
    struct Page {
        QString tab;
        QString editor;
        QString path;
        QFont font;
    };
    struct Editor {
        QPlainTextEdit* edit;
        QString path;
        ConfigTextFile file;
    };

    void buildLayout(const std::vector<Page>& pages);
    void saveFiles();
    Editor& editor(const QString& objectName);

    const Settings& settings_;
    Prompter& prompter_;
    ScannerNames scannerNames_;
    QComboBox* scannerList_ = nullptr;
    QTabWidget* pages_ = nullptr;
    std::vector<Editor> editors_;
};
