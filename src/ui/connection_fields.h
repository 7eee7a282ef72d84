#pragma once

#include <QString>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

// Tries the connection on a worker thread while the dialog stays drawn: the button is off meanwhile,
// the label shows the answer in green or red.
void ShowConnectionTrial(QPushButton* button, QLabel* result, const QString& connection,
                         const QString& programFolder, int seconds, const QString& keyFile);

// A database connection as fields (an SQLite file, or a PostgreSQL or SQL Server server with host,
// port, database, user and password) that build the same ADO-form connection string the settings file
// holds, the password protected for the user. "Bağlantıyı Dene" connects within the time-out and says
// how it went. A string the fields cannot show (an ODBC string, extra options) is left as written until
// the operator chooses a kind here.
class ConnectionFields : public QWidget {
    Q_OBJECT
public:
    enum class Kind { SQLite, PostgreSQL, SqlServer, AsWritten };

    // withFile: whether an SQLite file is one of the choices.
    ConnectionFields(bool withFile, QString programFolder, QString keyFile, QWidget* parent = nullptr);

    // Fills the fields without a change being reported.
    void setConnectionString(const QString& stored);
    // The string to store; the one loaded while nothing has been changed.
    QString connectionString() const { return current_; }
    Kind kind() const;
    void setConnectSeconds(int seconds) { connectSeconds_ = seconds; }
    // "Bağlantıyı Dene": waits for the answer with the window still painting.
    void tryConnection();
    QString trialText() const;

Q_SIGNALS:
    void changed(const QString& connectionString);

private:
    QLabel* caption(const QString& text);
    QLineEdit* addEdit(const char* name, const QString& text, class QFormLayout* form);
    void showKind();
    void rebuild();
    QString build() const;

    QString programFolder_;
    QString keyFile_;
    QString current_;
    QString storedPassword_;
    int connectSeconds_ = 5;
    bool loading_ = false;
    QComboBox* kind_ = nullptr;
    QLineEdit* file_ = nullptr;
    QLineEdit* host_ = nullptr;
    QLineEdit* port_ = nullptr;
    QLineEdit* database_ = nullptr;
    QLineEdit* user_ = nullptr;
    QLineEdit* password_ = nullptr;
    QWidget* serverFields_ = nullptr;
    QWidget* fileFields_ = nullptr;
    QLabel* asWritten_ = nullptr;
    QPushButton* try_ = nullptr;
    QLabel* result_ = nullptr;
};
