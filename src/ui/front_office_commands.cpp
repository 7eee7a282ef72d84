/*
 * Opens the profile transfer window over a front-office database and edits the front-office
 * connection string. OpenProfileTransfer reads the stored connection, falls back to the settings
 * in memory, and gives the window callbacks that return the record, count each transfer and print
 * the card. FrontOfficeConnectionDialog rebuilds its string from the part edits whenever one of
 * them changes. The string it shows carries a mask in place of the password, and the typed
 * password is put back only when connectionString reads it. EditFrontOfficeConnection shows that
 * dialog and hands the accepted, unmasked string on to be stored.
 */
#include "ui/front_office_commands.h"

#include "config/app_settings.h"
#include "config/settings.h"
#include "core/guest_record.h"
#include "core/prompter.h"
#include "records/connection_string.h"
#include "records/connection_test.h"
#include "records/record_store.h"
#include "transfer/front_office_connection.h"
#include "transfer/front_office_database.h"
#include "ui/connection_fields.h"
#include "ui/profile_transfer_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Stands in the shown string for the typed password; in connectionString a value equal to this
// mask is replaced by the Password edit's text, and any other value is kept as it is.
const QString kPasswordMask = QStringLiteral("********");
// How long the trial connection waits for the server.
constexpr int kTrialSeconds = 5;
} // namespace

void OpenProfileTransfer(QWidget* parent, const Settings& settings, const AppSettings& values,
                         Prompter& prompter, const GuestRecord& record, RecordStore& store,
                         const QString& keyFile, std::function<void(bool designer)> printCard) {
    // Every connect takes the stored string, as the settings file may have been edited meanwhile.
    QString connection = settings.ReadSetting(kMainSettings, QStringLiteral("Quorvel Otel"),
                                              QStringLiteral("ConnectionStr"), QString());
    // An empty stored setting falls back to the connection held in the settings in memory.
    if (connection.isEmpty()) {
        connection = values.frontOfficeConnection;
    }
    FrontOfficeDatabase database(connection, settings.programFolder(), keyFile);
    ProfileTransferDialog::Actions actions;
    // The lambdas hold record and store by reference. This holds because the window runs modally
    // inside this call and is destroyed before the call returns.
    actions.identity = [&record] { return record; };
    actions.countTransfer = [&store, &record] {
        // Only a record with a non-negative id is counted; for a negative id the store is left
        // untouched.
        if (record.id() >= 0) {
            store.countTransfer(record.id());
        }
    };
    actions.printCard = std::move(printCard);
    ProfileTransferDialog window(database, prompter, ReadProfileOptions(settings, values), actions, parent);
    // exec blocks until the window closes, so database and the captured references outlive every
    // use the window makes of them.
    window.exec();
}

FrontOfficeConnectionDialog::FrontOfficeConnectionDialog(QWidget* parent, QString programFolder,
                                                         QString keyFile)
    : QDialog(parent), programFolder_(std::move(programFolder)), keyFile_(std::move(keyFile)) {
    setObjectName(QStringLiteral("TConnEditForm"));
    setWindowTitle(QStringLiteral("Otel DB Bağlantısı"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    provider_ = new QComboBox(this);
    provider_->setObjectName(QStringLiteral("Provider"));
    // Each item's data is the Provider value written into the string, which build reads back with
    // currentData. Index 0, the first item added, is the one build treats as SQL Server.
    provider_->addItem(QStringLiteral("SQL Server"), QStringLiteral("SQLOLEDB.1"));
    provider_->addItem(QStringLiteral("PostgreSQL"), QStringLiteral("PostgreSQL"));
    const auto edit = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    server_ = edit("Server");
    port_ = edit("Port");
    // The mask admits up to five digits and nothing else, so the port is always empty or numeric.
    port_->setInputMask(QStringLiteral("00000"));
    database_ = edit("Database");
    user_ = edit("User");
    password_ = edit("Password");
    password_->setEchoMode(QLineEdit::Password);
    text_ = edit("ConnectionString");
    text_->setMinimumWidth(560);
    form->addRow(QStringLiteral("Sağlayıcı"), provider_);
    form->addRow(QStringLiteral("Sunucu"), server_);
    form->addRow(QStringLiteral("Port"), port_);
    form->addRow(QStringLiteral("Veritabanı"), database_);
    form->addRow(QStringLiteral("Kullanıcı"), user_);
    form->addRow(QStringLiteral("Şifre"), password_);
    layout->addLayout(form);
    auto* caption =
        new QLabel(QStringLiteral("Bağlantı cümlesi (yukarıdan oluşturulur ya da elle yazılır):"), this);
    layout->addWidget(caption);
    layout->addWidget(text_);
    try_ = new QPushButton(QStringLiteral("Bağlantıyı Dene"), this);
    try_->setObjectName(QStringLiteral("TryConnection"));
    // Not auto-default, so pressing Enter in an edit does not start a trial connection.
    try_->setAutoDefault(false);
    auto* tryRow = new QHBoxLayout;
    tryRow->addWidget(try_);
    tryRow->addStretch(1);
    layout->addLayout(tryRow);
    result_ = new QLabel(this);
    result_->setObjectName(QStringLiteral("ConnectionResult"));
    result_->setWordWrap(true);
    // Selectable so the trial's message can be copied.
    result_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(result_);
    connect(try_, &QPushButton::clicked, this, &FrontOfficeConnectionDialog::tryConnection);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Tamam"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("İptal"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // build runs on a provider change and on each edit the user makes in a part. Either one
    // overwrites whatever was typed whole into the string edit.
    connect(provider_, &QComboBox::currentIndexChanged, this, &FrontOfficeConnectionDialog::build);
    for (QLineEdit* part : {server_, port_, database_, user_, password_}) {
        connect(part, &QLineEdit::textEdited, this, &FrontOfficeConnectionDialog::build);
    }
}

void FrontOfficeConnectionDialog::build() {
    // Index 0 is the SQL Server item, added first in the constructor.
    const bool sqlServer = provider_->currentIndex() == 0;
    QStringList pairs = {QStringLiteral("Provider=") + provider_->currentData().toString()};
    // Empty values are left out entirely. A value that holds ';' or '"', or that starts with a
    // space, is wrapped in single quotes: a PostgreSQL database named a;b becomes Database='a;b'.
    const auto add = [&](const QString& key, const QString& value) {
        if (!value.isEmpty()) {
            const bool quote = value.contains(u';') || value.contains(u'"') || value.startsWith(u' ');
            pairs << key + u'=' + (quote ? u'\'' + value + u'\'' : value);
        }
    };
    // SQL Server takes its port after the server's name, PostgreSQL as a key of its own.
    const QString port = port_->text().trimmed();
    // Example: server db1 with port 1433 gives Data Source=db1,1433 for SQL Server; for PostgreSQL
    // it gives Host=db1 and then a separate Port=1433.
    add(sqlServer ? QStringLiteral("Data Source") : QStringLiteral("Host"),
        sqlServer && !port.isEmpty() ? server_->text() + u',' + port : server_->text());
    if (!sqlServer) {
        add(QStringLiteral("Port"), port);
    }
    add(sqlServer ? QStringLiteral("Initial Catalog") : QStringLiteral("Database"), database_->text());
    add(QStringLiteral("User ID"), user_->text());
    // The string shown stands in a mask for the password typed, so it never shows in the clear.
    add(QStringLiteral("Password"), password_->text().isEmpty() ? QString() : kPasswordMask);
    // Example: Provider=SQLOLEDB.1;Data Source=db1,1433;Initial Catalog=hotel;User
    // ID=sa;Password=********.
    text_->setText(pairs.join(u';'));
}

QString FrontOfficeConnectionDialog::connectionString() const {
    // The shown text is trimmed first. The function passed to MapConnectionPasswords turns the
    // mask back into the typed password, so the returned string carries the real password while
    // the edit never shows it.
    return MapConnectionPasswords(text_->text().trimmed(), [this](const QString& value) {
        return value == kPasswordMask ? password_->text() : value;
    });
}

void FrontOfficeConnectionDialog::setConnectionString(const QString& text) {
    // Sets only the whole-string edit; the part edits are not filled from it.
    text_->setText(text);
}

void FrontOfficeConnectionDialog::tryConnection() {
    // Uses connectionString rather than the shown text, so the trial connects with the real
    // password and waits at most kTrialSeconds.
    ShowConnectionTrial(try_, result_, connectionString(), programFolder_, kTrialSeconds, keyFile_);
}

std::optional<QString>
EditFrontOfficeConnection(QWidget* parent, const Settings& settings, const QString& keyFile,
                          const std::function<void(FrontOfficeConnectionDialog&)>& beforeShow) {
    // The dialog starts empty; beforeShow, when given, is where a caller can fill it, for example
    // through setConnectionString.
    FrontOfficeConnectionDialog dialog(parent, settings.programFolder(), keyFile);
    if (beforeShow) {
        beforeShow(dialog);
    }
    // A cancel returns nullopt, which tells the caller to keep its setting. This differs from an
    // accepted empty text.
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    // The unmasked string is what gets stored, and the value returned is the connection as it was
    // stored.
    return StoreFrontOfficeConnection(settings, dialog.connectionString(), keyFile);
}
