/*
 * Shows the front-office guest list for a filter of arrival date, room, names and status, and lets
 * the operator carry the current identity record into the chosen guest's profile, check the guest
 * in or print through a callback. The constructor builds filters, grid and buttons, then lists at
 * once; the last filter is kept so a transfer refills the grid the same way. Listing, transfer,
 * check-in and print run inside RunShowingErrors with the prompter. An event filter on the child
 * widgets records whether Ctrl alone was held at the latest key press, which the print callback
 * receives.
 */
#include "ui/profile_transfer_dialog.h"

#include "core/eexception.h"
#include "core/prompter.h"
#include "transfer/reservation_list_model.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

QPushButton* button(const char* name, const QString& text, const QString& hint, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(hint);
    // Enter belongs to the quick search, never to a button.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

QLineEdit* filterEdit(const char* name, int width, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setFixedWidth(width);
    return edit;
}

} // namespace

ProfileTransferDialog::ProfileTransferDialog(FrontOfficeDatabase& database, Prompter& prompter,
                                             ProfileOptions options, Actions actions, QWidget* parent)
    : QDialog(parent), database_(database), prompter_(prompter), options_(std::move(options)),
      actions_(std::move(actions)) {
    setObjectName(QStringLiteral("TFAktar"));
    setWindowTitle(QStringLiteral("Profile Aktar"));
    resize(715, 452);

    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("Misafir Listesi"), this);
    heading->setObjectName(QStringLiteral("Panel3"));
    heading->setAlignment(Qt::AlignCenter);
    heading->setFrameShape(QFrame::Panel);
    heading->setFrameShadow(QFrame::Raised);
    heading->setMargin(4);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    layout->addWidget(heading);

    buildFilters(*layout);
    buildGrid(*layout);
    buildButtons(*layout);
    // Return in each of these three edits selects the row the model locates for that text in its
    // column, without relisting.
    const std::pair<QLineEdit*, int> searches[] = {{room_, ReservationListModel::ODANO},
                                                   {firstName_, ReservationListModel::AD},
                                                   {surname_, ReservationListModel::SOYAD}};
    for (const auto& [edit, column] : searches) {
        connect(edit, &QLineEdit::returnPressed, this,
                [this, edit = edit, column = column] { quickSearch(column, edit->text()); });
    }
    // This runs after all widgets above exist, so the edits, buttons and grid all report key
    // presses to this dialog's eventFilter.
    for (QWidget* child : findChildren<QWidget*>()) {
        child->installEventFilter(this);
    }

    // The list fills as the dialog opens, with today's arrival date, status R and empty text
    // filters.
    RunShowingErrors(prompter_, [this] { listReservations(); });
}

void ProfileTransferDialog::buildFilters(QVBoxLayout& layout) {
    auto* filters = new QHBoxLayout;
    room_ = filterEdit("EOdaNO", 60, this);
    firstName_ = filterEdit("EAD", 100, this);
    surname_ = filterEdit("ESOYAD", 100, this);
    arrival_ = new QDateEdit(QDate::currentDate(), this);
    arrival_->setObjectName(QStringLiteral("GelisD"));
    arrival_->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    arrival_->setCalendarPopup(true);
    status_ = new QComboBox(this);
    status_->setObjectName(QStringLiteral("EDURUMU"));
    status_->setEditable(true);
    status_->addItems({QStringLiteral("R"), QStringLiteral("I")});
    status_->setFixedWidth(50);
    auto* list = button("SBOku", QStringLiteral("&Listele"), QString(), this);
    const std::pair<const char*, QWidget*> captions[] = {{"Oda No", room_},
                                                         {"Adı", firstName_},
                                                         {"Soyadı", surname_},
                                                         {"Geliş", arrival_},
                                                         {"Durumu", status_}};
    for (const auto& [caption, widget] : captions) {
        auto* label = new QLabel(QString::fromUtf8(caption), this);
        label->setBuddy(widget);
        filters->addWidget(label);
        filters->addWidget(widget);
        filters->addSpacing(6);
    }
    filters->addStretch(1);
    filters->addWidget(list);
    layout.addLayout(filters);
    // Listele relists with the filters as they stand now.
    connect(list, &QPushButton::clicked, this,
            [this] { RunShowingErrors(prompter_, [this] { listReservations(); }); });
}

void ProfileTransferDialog::buildGrid(QVBoxLayout& layout) {
    model_ = new ReservationListModel([this](const QString& why) { prompter_.ShowError(why); }, this);
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("dbg"));
    grid_->setModel(model_);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 6);
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setStretchLastSection(true);
    // One width per column in model order; the array holds nine, so ColumnCount must not exceed
    // nine.
    const int widths[] = {60, 40, 120, 120, 80, 65, 80, 60, 60};
    for (int column = 0; column < ReservationListModel::ColumnCount; ++column) {
        grid_->setColumnWidth(column, widths[column]);
    }
    layout.addWidget(grid_, 1);
}

void ProfileTransferDialog::buildButtons(QVBoxLayout& layout) {
    auto* buttons = new QHBoxLayout;
    auto* transfer = button("SBAktar", QStringLiteral("Aktar"),
                            QStringLiteral("Taranan Bilgilieri Misafir Kartına Aktar"), this);
    auto* print = button("SBYaz", QStringLiteral("Yazdır"),
                         QStringLiteral("Dizayn Etmek İçin Önce Ctrl Basınız"), this);
    auto* checkIn = button("SBCIn", QStringLiteral("CheckIn Yap"),
                           QStringLiteral("Rezervasyon Kaydını CheckIn Yap"), this);
    auto* close = button("SpeedButton1", QStringLiteral("Kapat"), QString(), this);
    // Without a printCard callback the button is disabled, which also keeps its click from calling
    // an empty function.
    print->setEnabled(static_cast<bool>(actions_.printCard));
    buttons->addWidget(transfer);
    buttons->addWidget(print);
    buttons->addWidget(checkIn);
    buttons->addStretch(1);
    buttons->addWidget(close);
    layout.addLayout(buttons);

    // handled turns a member step into a click slot that runs it under RunShowingErrors; the print
    // click is written out because it passes ctrlOnly_.
    const auto handled = [this](void (ProfileTransferDialog::*step)()) {
        return [this, step] { RunShowingErrors(prompter_, [this, step] { (this->*step)(); }); };
    };
    connect(transfer, &QPushButton::clicked, this, handled(&ProfileTransferDialog::transferProfile));
    connect(checkIn, &QPushButton::clicked, this, handled(&ProfileTransferDialog::checkInReservation));
    connect(print, &QPushButton::clicked, this,
            [this] { RunShowingErrors(prompter_, [this] { actions_.printCard(ctrlOnly_); }); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

bool ProfileTransferDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        // Every key press resets the flag, and it is true only when Ctrl is the sole modifier
        // held, so Ctrl+Shift gives false.
        ctrlOnly_ = static_cast<QKeyEvent*>(event)->modifiers() == Qt::ControlModifier;
    }
    return QDialog::eventFilter(watched, event);
}

int ProfileTransferDialog::currentRow() const {
    return grid_->currentIndex().isValid() ? grid_->currentIndex().row() : -1;
}

void ProfileTransferDialog::selectRow(int row) {
    // A negative row leaves the selection as it is; listReservations passes -1 for an empty list.
    if (row >= 0) {
        grid_->selectRow(row);
        grid_->setCurrentIndex(model_->index(row, 0));
    }
}

void ProfileTransferDialog::listReservations() {
    // Clearing first leaves the grid empty, rather than showing the old list, if the query below
    // fails.
    model_->setGuests({});
    lastFilter_ = {arrival_->date(), room_->text(), firstName_->text(), surname_->text(),
                   status_->currentText()};
    model_->setGuests(database_.listReservations(lastFilter_));
    // The first row becomes current so the buttons act on it without a click.
    selectRow(model_->rowCount() > 0 ? 0 : -1);
}

void ProfileTransferDialog::quickSearch(int column, const QString& text) {
    if (!text.isEmpty()) {
        selectRow(model_->locate(static_cast<ReservationListModel::Column>(column), text));
    }
}

void ProfileTransferDialog::transferProfile() {
    // Without an identity callback an empty GuestRecord stands in and meets the same id check.
    const GuestRecord identity = actions_.identity ? actions_.identity() : GuestRecord();
    if (identity.id() < 0) {
        RaiseError(QStringLiteral("Aktarılacak kimlik kaydı seçilmemiş."));
    }
    const ReservationGuest guest = model_->guest(currentRow());
    const ProfileQuestions questions = database_.profileQuestions(guest, identity);
    ProfileAnswers answers;
    answers.write = prompter_.Confirm(questions.write);
    // The widen question is asked only after a yes to writing and only when the database gave one;
    // otherwise widen stays false.
    answers.widen = answers.write && !questions.widen.isEmpty() && prompter_.Confirm(questions.widen);
    database_.transferProfile(guest, identity, options_, answers);
    // Relisting with the stored filter, not the edits' current text, shows the list the transfer
    // was made from, then reselects the same guest by id.
    model_->setGuests(database_.listReservations(lastFilter_));
    selectRow(model_->rowOfGuest(guest.guestId));
    if (actions_.countTransfer) {
        actions_.countTransfer();
    }
    prompter_.ShowMessage(QStringLiteral("Profil Bilgileri Aktarıldı"));
}

void ProfileTransferDialog::checkInReservation() {
    // An empty list has no guest to check in.
    if (model_->rowCount() == 0) {
        return;
    }
    if (const CheckInOutcome outcome = database_.checkIn(model_->guest(currentRow()));
        !outcome.message.isEmpty()) {
        prompter_.ShowMessage(outcome.message);
    }
}
