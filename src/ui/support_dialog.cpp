/*
 * Builds the support window from the contacts. A heading, an offices group and a web group are
 * added only for the parts that hold text, and a fallback label appears when none do. Web and mail
 * entries are link labels whose activation calls the supplied opener.
 */
#include "ui/support_dialog.h"

#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace {

QLabel* link(const QString& text, const QUrl& url, const SupportDialog::UrlOpener& open, QWidget* parent) {
    // Both the encoded URL and the text are HTML-escaped, so characters such as & or quotes cannot
    // break the anchor markup.
    auto* label = new QLabel(QStringLiteral("<a href=\"%1\" style=\"color:#0000ff\">%2</a>")
                                 .arg(url.toString(QUrl::FullyEncoded).toHtmlEscaped(), text.toHtmlEscaped()),
                             parent);
    label->setCursor(Qt::PointingHandCursor);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // The opener gets the original QUrl captured here, not the string from the signal;
    // openExternalLinks is left off, so Qt itself opens nothing.
    QObject::connect(label, &QLabel::linkActivated, parent, [open, url](const QString&) { open(url); });
    return label;
}

} // namespace

SupportDialog::SupportDialog(const SupportContacts& contacts, UrlOpener openUrl, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("TFDestek"));
    setWindowTitle(QStringLiteral("Tanitim ve Destek"));
    setMinimumSize(261, 259);
    auto* layout = new QVBoxLayout(this);

    if (!contacts.company.isEmpty()) {
        auto* heading = new QLabel(contacts.company, this);
        QFont font = heading->font();
        font.setBold(true);
        // The heading is 1.3 times the label's size, e.g. 9 pt becomes 11.7 pt.
        font.setPointSizeF(font.pointSizeF() * 1.3);
        heading->setFont(font);
        heading->setAlignment(Qt::AlignCenter);
        layout->addWidget(heading);
    }

    if (!contacts.offices.isEmpty() || !contacts.callCentre.isEmpty()) {
        auto* offices = new QGroupBox(QStringLiteral("Bölge Ofisleri"), this);
        auto* rows = new QVBoxLayout(offices);
        for (const auto& [name, phone] : contacts.offices) {
            // An office with no phone shows only its name.
            rows->addWidget(
                new QLabel(phone.isEmpty() ? name : name + QStringLiteral("  Tel : ") + phone, offices));
        }
        if (!contacts.callCentre.isEmpty()) {
            rows->addWidget(
                new QLabel(QStringLiteral("Çağrı Merkezi  Tel : ") + contacts.callCentre, offices));
        }
        layout->addWidget(offices);
    }

    if (!contacts.website.isEmpty() || !contacts.email.isEmpty()) {
        auto* web = new QGroupBox(QStringLiteral("Web"), this);
        auto* rows = new QVBoxLayout(web);
        if (!contacts.website.isEmpty()) {
            rows->addWidget(link(contacts.website, WebsiteUrl(contacts), openUrl, web));
        }
        if (!contacts.email.isEmpty()) {
            rows->addWidget(link(contacts.email, SupportRequestMailUrl(contacts), openUrl, web));
        }
        layout->addWidget(web);
    }

    // A count of zero means no heading and neither group was added, since the stretch is added
    // only after this check.
    if (layout->count() == 0) {
        layout->addWidget(new QLabel(QStringLiteral("Destek bilgileri henüz tanımlanmamış.\n"
                                                    "Vizor.Ini dosyasının [Destek] bölümüne yazılabilir."),
                                     this));
    }
    layout->addStretch(1);
}
