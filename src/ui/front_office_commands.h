#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <optional>

struct AppSettings;
class GuestRecord;
class Prompter;
class QLineEdit;
class QComboBox;
class QLabel;
class QPushButton;
class RecordStore;
class Settings;

// Connects to the front office with the stored connection string, shows "Profile Aktar" modally for
// the saved record and disconnects when it closes; each profile written counts in the record's
// AKTARILDI. A failed connect raises the operator's message and shows no window. printCard serves the
// window's "Yazdır" (designer: Ctrl held).
void OpenProfileTransfer(QWidget* parent, const Settings& settings, const AppSettings& values,
                         Prompter& prompter, const GuestRecord& record, RecordStore& store,
                         const QString& keyFile, std::function<void(bool designer)> printCard = {});

// A connection string built from its parts (server, port, database, user, password) or typed whole
// (object name TConnEditForm); "Bağlantıyı Dene" connects with it, as in "Temel Ayarlar".
class FrontOfficeConnectionDialog : public QDialog {
    Q_OBJECT
public:
    // programFolder and keyFile serve the trial connection.
    explicit FrontOfficeConnectionDialog(QWidget* parent = nullptr, QString programFolder = {},
                                         QString keyFile = {});
    QString connectionString() const;
    void setConnectionString(const QString& text);
    // "Bağlantıyı Dene": waits for the answer with the window still painting.
    void tryConnection();

private:
    void build();

    QString programFolder_;
    QString keyFile_;
    QComboBox* provider_;
    QLineEdit* server_;
    QLineEdit* port_;
    QPushButton* try_;
    QLabel* result_;
    QLineEdit* database_;
    QLineEdit* user_;
    QLineEdit* password_;
    QLineEdit* text_;
};

// "Otel DB Bağlantısı": the dialog, starting empty; when it is accepted, its text, when not empty, is
// stored with its password protected. Returns the connection as stored (empty for an empty text), for
// the settings in memory; nothing when the dialog was cancelled.
std::optional<QString>
EditFrontOfficeConnection(QWidget* parent, const Settings& settings, const QString& keyFile,
                          const std::function<void(FrontOfficeConnectionDialog&)>& beforeShow = {});
