#include "ui/audit_trail_window.h"

#include "core/eexception.h"
#include "core/file_error.h"
#include "records/record_store.h"
#include "ui/message_boxes.h"

#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// A screen of rows is plenty to look through; the export takes all of them.
constexpr int kShownRows = 10000;
constexpr int kExportedRows = 10000000;

void showingErrors(QWidget* window, const std::function<void()>& step) {
    try {
        step();
    } catch (const EException& e) {
        ShowErrorBox(window, e.text());
    }
}

} // namespace

AuditTrailWindow::AuditTrailWindow(RecordStore& store, QWidget* parent)
    : QDialog(parent), store_(store), from_(new QDateEdit(QDate::currentDate().addDays(-30), this)),
      to_(new QDateEdit(QDate::currentDate(), this)), table_(new QTableWidget(0, 5, this)),
      count_(new QLabel(this)) {
    setObjectName(QStringLiteral("TFIslemKayitlari"));
    setWindowTitle(QStringLiteral("İşlem Kayıtları"));
    resize(760, 480);
    for (QDateEdit* edit : {from_, to_}) {
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    }
    from_->setObjectName(QStringLiteral("DTBaslangic"));
    to_->setObjectName(QStringLiteral("DTBitis"));
    auto* show = new QPushButton(QStringLiteral("Listele"), this);
    show->setObjectName(QStringLiteral("BTListele"));
    auto* save = new QPushButton(QStringLiteral("CSV Olarak Kaydet"), this);
    save->setObjectName(QStringLiteral("BTCsvKaydet"));
    auto* filter = new QHBoxLayout;
    filter->addWidget(new QLabel(QStringLiteral("Başlangıç"), this));
    filter->addWidget(from_);
    filter->addWidget(new QLabel(QStringLiteral("Bitiş"), this));
    filter->addWidget(to_);
    filter->addWidget(show);
    filter->addStretch(1);
    filter->addWidget(save);
    table_->setObjectName(QStringLiteral("GRIslemler"));
    table_->setHorizontalHeaderLabels({QStringLiteral("Zaman"), QStringLiteral("Kullanıcı"),
                                       QStringLiteral("Bilgisayar"), QStringLiteral("İşlem"),
                                       QStringLiteral("Kayıt No")});
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Every column stays in view: the time, the action and the number take what they need, the user's and
    // the computer's names share the rest (a long one is cut with "…" and shown whole as its tip).
    QHeaderView* header = table_->horizontalHeader();
    for (const int fitted : {0, 3, 4}) {
        header->setSectionResizeMode(fitted, QHeaderView::ResizeToContents);
    }
    for (const int shared : {1, 2}) {
        header->setSectionResizeMode(shared, QHeaderView::Stretch);
    }
    table_->setTextElideMode(Qt::ElideRight);
    table_->verticalHeader()->setVisible(false);
    auto* column = new QVBoxLayout(this);
    column->addLayout(filter);
    column->addWidget(table_, 1);
    column->addWidget(count_);
    connect(show, &QPushButton::clicked, this, [this] { showingErrors(this, [this] { list(); }); });
    connect(save, &QPushButton::clicked, this, &AuditTrailWindow::chooseFileAndExport);
}

void AuditTrailWindow::list() {
    const QList<AuditEntry> entries =
        ReadAuditTrail(store_.database(), from_->date(), to_->date(), kShownRows + 1);
    const int shown = static_cast<int>(std::min<qsizetype>(entries.size(), kShownRows));
    table_->setRowCount(shown);
    for (int row = 0; row < shown; ++row) {
        const AuditEntry& entry = entries[row];
        const QStringList cells{entry.time.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")), entry.user,
                                entry.computer, entry.action, QString::number(entry.recordId)};
        for (int column = 0; column < cells.size(); ++column) {
            auto* item = new QTableWidgetItem(cells[column]);
            item->setToolTip(cells[column]);
            table_->setItem(row, column, item);
        }
    }
    count_->setText(
        entries.size() > kShownRows
            ? QStringLiteral("İlk %1 işlem gösteriliyor; hepsi için CSV olarak kaydediniz.").arg(kShownRows)
            : QStringLiteral("%1 işlem").arg(shown));
}

void AuditTrailWindow::exportCsv(const QString& path) {
    const QByteArray bytes =
        AuditTrailCsv(ReadAuditTrail(store_.database(), from_->date(), to_->date(), kExportedRows));
    const QString cause = WriteWholeFile(path, bytes);
    if (!cause.isEmpty()) {
        RaiseError(QStringLiteral("İşlem kayıtları yazılamadı: ") + QDir::toNativeSeparators(path) +
                   QStringLiteral(" (") + cause + u')');
    }
}

void AuditTrailWindow::chooseFileAndExport() {
    const QString suggested = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) +
                              QStringLiteral("/IslemKayitlari_%1_%2.csv")
                                  .arg(from_->date().toString(QStringLiteral("yyyyMMdd")),
                                       to_->date().toString(QStringLiteral("yyyyMMdd")));
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("İşlem Kayıtlarını Kaydet"),
                                                      suggested, QStringLiteral("CSV dosyası (*.csv)"));
    if (!path.isEmpty()) {
        showingErrors(this, [this, &path] { exportCsv(path); });
    }
}
