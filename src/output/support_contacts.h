#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

class Settings;

// The installation's support details, from the [Destek] section of "Vizor.Ini". Every key is empty
// until the site fills it; empty details are left out of the window and the links.
struct SupportContacts {
    QString company;
    QList<QPair<QString, QString>> offices; // name, telephone
    QString callCentre;
    QString website;
    QString email;
    QString helpServer;    // host of the manual and the training video
    QString updatesServer; // host of the latest-updates page
};

SupportContacts ReadSupportContacts(const Settings& settings);

// Empty when the host is not configured.
QUrl ManualUrl(const SupportContacts& contacts);
QUrl TrainingVideoUrl(const SupportContacts& contacts);
QUrl UpdatesUrl(const SupportContacts& contacts);
QUrl WebsiteUrl(const SupportContacts& contacts);
// The feedback mail with its subject and body, percent-encoded so every mail program takes it whole.
QUrl FeedbackMailUrl(const SupportContacts& contacts);
// A new mail to support from the contacts window.
QUrl SupportRequestMailUrl(const SupportContacts& contacts);

inline const QString kSupportSection = QStringLiteral("Destek");
