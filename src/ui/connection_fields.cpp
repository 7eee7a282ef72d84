/*
 * Edits a connection string through typed fields: a kind combo picks SQLite, PostgreSQL or SQL
 * Server and shows only that kind's form. setConnectionString parses a stored string into the
 * fields; each edit or kind change then rebuilds the string and emits changed. Strings with keys
 * the fields do not model are kept as written. The stored password is never shown but is reused
 * unless a new one is typed, and built server strings go through ProtectConnectionPasswords with
 * the key file. The trial button runs TryConnection on a worker thread while a local event loop
 * waits.
 */
#include "ui/connection_fields.h"

#include "records/connection_secret.h"
#include "records/connection_string.h"
#include "records/connection_test.h"

#include <QComboBox>
#include <QEventLoop>
#include <QFormLayout>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// Placeholder in the password field while a stored password exists.
const QString kPasswordKept = QStringLiteral("(kayıtlı şifre aynen kalır)");

// Formats "key=value;", or nothing for an empty value so the key is left out. A value with ';', a
// quote or edge spaces is quoted with ' or, when it holds a ', with "; e.g. pa;ss gives
// Password='pa;ss';.
QString pair(const QString& key, const QString& value) {
    if (value.isEmpty()) {
        return {};
    }
    const bool quote =
        value.contains(u';') || value.contains(u'"') || value.contains(u'\'') || value.trimmed() != value;
    const QChar mark = value.contains(u'\'') ? u'"' : u'\'';
    return key + u'=' + (quote ? mark + value + mark : value) + u';';
}

// Keys are looked up in lower case; any unknown key makes the string AsWritten before the provider
// is checked.
ConnectionFields::Kind kindOf(const QMap<QString, QString>& pairs) {
    const QString provider = pairs.value(QStringLiteral("provider")).toLower();
    // Keys beyond these belong to a string the fields cannot rebuild without losing them.
    static const QStringList known = {QStringLiteral("provider"), QStringLiteral("data source"),
                                      QStringLiteral("host"),     QStringLiteral("port"),
                                      QStringLiteral("database"), QStringLiteral("initial catalog"),
                                      QStringLiteral("user id"),  QStringLiteral("password")};
    for (const QString& key : pairs.keys()) {
        if (!known.contains(key)) {
            return ConnectionFields::Kind::AsWritten;
        }
    }
    if (provider == QLatin1String("sqlite")) {
        return ConnectionFields::Kind::SQLite;
    }
    if (provider == QLatin1String("postgresql")) {
        return ConnectionFields::Kind::PostgreSQL;
    }
    // Any provider starting with sqloledb, e.g. sqloledb.1, counts as SQL Server; others fall to
    // AsWritten.
    if (provider.startsWith(QLatin1String("sqloledb"))) {
        return ConnectionFields::Kind::SqlServer;
    }
    return ConnectionFields::Kind::AsWritten;
}

} // namespace

ConnectionFields::ConnectionFields(bool withFile, QString programFolder, QString keyFile, QWidget* parent)
    : QWidget(parent), programFolder_(std::move(programFolder)), keyFile_(std::move(keyFile)) {
    kind_ = new QComboBox(this);
    kind_->setObjectName(QStringLiteral("DatabaseKind"));
    // Item order sets the default kind: setConnectionString takes item 0 when nothing is stored,
    // SQLite with the file choice and SQL Server without it.
    if (withFile) {
        kind_->addItem(QStringLiteral("SQLite dosyası (bu bilgisayarda)"), int(Kind::SQLite));
        kind_->addItem(QStringLiteral("PostgreSQL sunucusu"), int(Kind::PostgreSQL));
        kind_->addItem(QStringLiteral("SQL Server sunucusu"), int(Kind::SqlServer));
    } else {
        kind_->addItem(QStringLiteral("SQL Server sunucusu"), int(Kind::SqlServer));
        kind_->addItem(QStringLiteral("PostgreSQL sunucusu"), int(Kind::PostgreSQL));
    }
    // Three forms, so that only the fields of the chosen kind take room; their captions line up.
    fileFields_ = new QWidget(this);
    serverFields_ = new QWidget(this);
    // Created without a parent because the main layout below takes it in with addLayout.
    auto* kindForm = new QFormLayout;
    auto* fileForm = new QFormLayout(fileFields_);
    auto* serverForm = new QFormLayout(serverFields_);
    for (QFormLayout* form : {kindForm, fileForm, serverForm}) {
        form->setContentsMargins(0, 0, 0, 0);
    }
    kindForm->addRow(caption(QStringLiteral("Tür")), kind_);
    file_ = addEdit("DatabaseFile", QStringLiteral("Dosya"), fileForm);
    host_ = addEdit("DatabaseHost", QStringLiteral("Sunucu"), serverForm);
    port_ = addEdit("DatabasePort", QStringLiteral("Port"), serverForm);
    // Each 0 in the mask allows but does not require a digit, so up to five digits.
    port_->setInputMask(QStringLiteral("00000"));
    database_ = addEdit("DatabaseName", QStringLiteral("Veritabanı"), serverForm);
    user_ = addEdit("DatabaseUser", QStringLiteral("Kullanıcı"), serverForm);
    password_ = addEdit("DatabasePassword", QStringLiteral("Şifre"), serverForm);
    password_->setEchoMode(QLineEdit::Password);
    asWritten_ = new QLabel(QStringLiteral("Bağlantı cümlesi elle yazılmış; \"Program Ayarları\" "
                                           "sekmesinde olduğu gibi kalır. Türünü seçerseniz buradan "
                                           "yeniden oluşturulur."),
                            this);
    asWritten_->setWordWrap(true);
    try_ = new QPushButton(QStringLiteral("Bağlantıyı Dene"), this);
    try_->setObjectName(QStringLiteral("TryConnection"));
    // Not auto-default, so Enter inside an enclosing dialog does not start a trial.
    try_->setAutoDefault(false);
    result_ = new QLabel(this);
    result_->setObjectName(QStringLiteral("ConnectionResult"));
    result_->setWordWrap(true);
    result_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The answer goes under the button, across the whole width: a server's message is a sentence or two.
    auto* tryRow = new QHBoxLayout;
    tryRow->addWidget(try_);
    tryRow->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(kindForm);
    layout->addWidget(fileFields_);
    layout->addWidget(serverFields_);
    layout->addWidget(asWritten_);
    layout->addLayout(tryRow);
    layout->addWidget(result_);
    // During setConnectionString, rebuild returns at once, so only the operator's choice emits
    // changed.
    connect(kind_, &QComboBox::currentIndexChanged, this, [this] {
        showKind();
        rebuild();
    });
    for (QLineEdit* edit : {file_, host_, port_, database_, user_, password_}) {
        // textEdited rather than textChanged, so the setText calls when loading do not rebuild.
        connect(edit, &QLineEdit::textEdited, this, &ConnectionFields::rebuild);
    }
    connect(try_, &QPushButton::clicked, this, &ConnectionFields::tryConnection);
}

QLabel* ConnectionFields::caption(const QString& text) {
    auto* label = new QLabel(text, this);
    // Every caption is at least as wide as the longest, "Veritabanı", plus 8 pixels, so the three
    // separate forms line up.
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("Veritabanı")) + 8);
    return label;
}

QLineEdit* ConnectionFields::addEdit(const char* name, const QString& text, QFormLayout* form) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::fromLatin1(name));
    form->addRow(caption(text), edit);
    return edit;
}

ConnectionFields::Kind ConnectionFields::kind() const {
    // AsWritten has no combo item, so findData gives -1 and the index -1 is read back as
    // AsWritten.
    return kind_->currentIndex() < 0 ? Kind::AsWritten : Kind(kind_->currentData().toInt());
}

void ConnectionFields::setConnectionString(const QString& stored) {
    loading_ = true;
    // The stored string is kept verbatim; AsWritten returns it unchanged and a trial uses it until
    // a rebuild.
    current_ = stored;
    const QMap<QString, QString> pairs = ParseConnectionPairs(stored);
    // Nothing stored yet: the first kind offered, with empty fields.
    const Kind kind = stored.trimmed().isEmpty() ? Kind(kind_->itemData(0).toInt()) : kindOf(pairs);
    kind_->setCurrentIndex(kind_->findData(int(kind)));
    file_->setText(kind == Kind::SQLite ? pairs.value(QStringLiteral("data source")) : QString());
    QString host = pairs.value(QStringLiteral("host"), pairs.value(QStringLiteral("data source")));
    QString port = pairs.value(QStringLiteral("port"));
    // SQL Server carries the port after a comma in Data Source; e.g. "srv, 1444" gives host srv
    // and port 1444.
    if (kind == Kind::SqlServer && host.contains(u',')) {
        port = host.section(u',', 1).trimmed();
        host = host.section(u',', 0, 0).trimmed();
    }
    const bool server = kind == Kind::PostgreSQL || kind == Kind::SqlServer;
    host_->setText(server ? host : QString());
    port_->setText(server ? port : QString());
    database_->setText(
        pairs.value(QStringLiteral("database"), pairs.value(QStringLiteral("initial catalog"))));
    user_->setText(pairs.value(QStringLiteral("user id")));
    // The stored password is never shown; it stays as it is unless a new one is typed.
    storedPassword_ = pairs.value(QStringLiteral("password"));
    password_->clear();
    // Shown only when a password is stored.
    password_->setPlaceholderText(storedPassword_.isEmpty() ? QString() : kPasswordKept);
    result_->clear();
    showKind();
    loading_ = false;
}

void ConnectionFields::showKind() {
    const Kind k = kind();
    const bool server = k == Kind::PostgreSQL || k == Kind::SqlServer;
    serverFields_->setVisible(server);
    fileFields_->setVisible(k == Kind::SQLite);
    asWritten_->setVisible(k == Kind::AsWritten);
    // Placeholders show each server's usual port when none is typed.
    port_->setPlaceholderText(k == Kind::SqlServer ? QStringLiteral("1433") : QStringLiteral("5432"));
}

QString ConnectionFields::build() const {
    // An empty field means the stored password is kept.
    const QString password = password_->text().isEmpty() ? storedPassword_ : password_->text();
    QString text;
    switch (kind()) {
    case Kind::SQLite:
        // SQLite returns here, with no user, password or password protection.
        return QStringLiteral("Provider=SQLite;") +
               pair(QStringLiteral("Data Source"), file_->text().trimmed());
    case Kind::PostgreSQL:
        text = QStringLiteral("Provider=PostgreSQL;") +
               pair(QStringLiteral("Host"), host_->text().trimmed()) +
               pair(QStringLiteral("Port"), port_->text().trimmed()) +
               pair(QStringLiteral("Database"), database_->text().trimmed());
        break;
    case Kind::SqlServer: {
        QString server = host_->text().trimmed();
        if (!port_->text().trimmed().isEmpty()) {
            // The port joins the host as "host,port", the form setConnectionString splits.
            server += u',' + port_->text().trimmed();
        }
        text = QStringLiteral("Provider=SQLOLEDB;") + pair(QStringLiteral("Data Source"), server) +
               pair(QStringLiteral("Initial Catalog"), database_->text().trimmed());
        break;
    }
    case Kind::AsWritten:
        // A string the fields cannot model comes back untouched.
        return current_;
    }
    text +=
        pair(QStringLiteral("User ID"), user_->text().trimmed()) + pair(QStringLiteral("Password"), password);
    // Drops the ';' of the last pair, e.g. "Provider=PostgreSQL;Host=db;" becomes
    // "Provider=PostgreSQL;Host=db".
    text.chop(1);
    return ProtectConnectionPasswords(text, keyFile_);
}

void ConnectionFields::rebuild() {
    if (loading_) {
        return;
    }
    // Nothing is rebuilt and changed is not emitted, so the hand-written string stays as it is in
    // the settings text.
    if (kind() == Kind::AsWritten) {
        return;
    }
    // An empty file field takes the default string's data source, so a built SQLite string always
    // names a file.
    if (kind() == Kind::SQLite && file_->text().trimmed().isEmpty()) {
        file_->setText(ParseConnectionPairs(DefaultConnectionString()).value(QStringLiteral("data source")));
    }
    current_ = build();
    result_->clear();
    Q_EMIT changed(current_);
}

// Disables the button and waits in a local loop that excludes user input, so the window repaints
// but takes no clicks until TryConnection returns on the worker thread.
void ShowConnectionTrial(QPushButton* button, QLabel* result, const QString& connection,
                         const QString& programFolder, int seconds, const QString& keyFile) {
    button->setEnabled(false);
    result->setText(QStringLiteral("Bağlanılıyor..."));
    QFutureWatcher<ConnectionTrial> watcher;
    QEventLoop wait;
    QObject::connect(&watcher, &QFutureWatcher<ConnectionTrial>::finished, &wait, &QEventLoop::quit);
    watcher.setFuture(QtConcurrent::run(TryConnection, connection, programFolder, seconds, keyFile));
    // A trial that finished before exec would have sent its quit too early, so the loop runs only
    // while it is still going.
    if (!watcher.isFinished()) {
        wait.exec(QEventLoop::ExcludeUserInputEvents);
    }
    const ConnectionTrial trial = watcher.result();
    result->setText(trial.message);
    result->setStyleSheet(trial.connected ? QStringLiteral("color: #1b5e20;")
                                          : QStringLiteral("color: #b00020;"));
    button->setEnabled(true);
}

void ConnectionFields::tryConnection() {
    // Tries current_, the last built or stored string, with this widget's timeout.
    ShowConnectionTrial(try_, result_, current_, programFolder_, connectSeconds_, keyFile_);
}

// The trial's message, or empty before a trial and after any rebuild or load.
QString ConnectionFields::trialText() const {
    return result_->text();
}
