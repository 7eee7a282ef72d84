/*
 * Reads the installation's support details from the settings into a SupportContacts value and
 * turns them into the links the program opens. Each detail passes through read, which trims it, so
 * a value of only blanks counts as unset. The link builders pageOn and mailTo return an empty QUrl
 * when their host or address is empty, so callers can test the link rather than the setting.
 * ReadSupportContacts must run first, because the URL functions only look at the struct it fills.
 */
#include "output/support_contacts.h"

#include "config/settings.h"

#include <QRegularExpression>

namespace {

QString read(const Settings& settings, const char* key) {
    // A missing key gives an empty string, which every URL function below treats as not
    // configured.
    return settings.ReadSetting(kMainSettings, kSupportSection, QString::fromUtf8(key), QString()).trimmed();
}

// "https://host" or a bare host name, joined with a path and an optional query.
QUrl pageOn(const QString& host, const QString& path, const QString& query = {}) {
    if (host.isEmpty()) {
        return {};
    }
    // fromUserInput turns a bare host name into an http URL and keeps a scheme that is already
    // written.
    QUrl url = QUrl::fromUserInput(host);
    url.setPath(url.path().remove(QRegularExpression(QStringLiteral("/+$"))) + path);
    if (!query.isEmpty()) {
        url.setQuery(query);
    }
    return url;
}

QUrl mailTo(const QString& address, const QString& query) {
    if (address.isEmpty()) {
        return {};
    }
    // Only "@" is left unencoded in the address. The query arrives already percent-encoded, and
    // StrictMode keeps it as written.
    return QUrl(QStringLiteral("mailto:") + QString::fromLatin1(QUrl::toPercentEncoding(address, "@")) +
                    query,
                QUrl::StrictMode);
}

QString encoded(const QString& text) {
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

} // namespace

SupportContacts ReadSupportContacts(const Settings& settings) {
    SupportContacts c;
    c.company = read(settings, "Firma Adi");
    // "Ofis=Telefon" pairs separated by ";", for example "İstanbul=0212 000 00 00;Ankara=0312 000 00 00".
    for (const QString& entry :
         read(settings, "Bolge Ofisleri").split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // An entry without "=" is taken as a name with no telephone. "=0212…" keeps the telephone
        // with an empty name, and an entry of only "=" or blanks is dropped.
        const qsizetype eq = entry.indexOf(QLatin1Char('='));
        const QString name = (eq < 0 ? entry : entry.left(eq)).trimmed();
        const QString phone = eq < 0 ? QString() : entry.mid(eq + 1).trimmed();
        if (!name.isEmpty() || !phone.isEmpty()) {
            c.offices.append({name, phone});
        }
    }
    c.callCentre = read(settings, "Cagri Merkezi");
    c.website = read(settings, "Web Sitesi");
    c.email = read(settings, "Destek EMail");
    c.helpServer = read(settings, "Yardim Sunucusu");
    c.updatesServer = read(settings, "Guncelleme Sunucusu");
    return c;
}

QUrl ManualUrl(const SupportContacts& c) {
    return pageOn(c.helpServer, QStringLiteral("/ftpsorvik/Vizor/klavuz/klavuz.mht"));
}

QUrl TrainingVideoUrl(const SupportContacts& c) {
    return pageOn(c.helpServer, QStringLiteral("/ftpsorvik/VizorVideo/Vizor.html"));
}

QUrl UpdatesUrl(const SupportContacts& c) {
    return pageOn(c.updatesServer, QStringLiteral("/yeniservis/newservis/guncellemeler.asp"),
                  QStringLiteral("q_PROGADI=Vizor"));
}

QUrl WebsiteUrl(const SupportContacts& c) {
    return c.website.isEmpty() ? QUrl() : QUrl::fromUserInput(c.website);
}

QUrl FeedbackMailUrl(const SupportContacts& c) {
    const QString body =
        QStringLiteral("Sayın Yetkili \r\nVizor programı ile ilgili istek ve yorumlarım aşağıdadır :");
    // The subject and body are encoded in full, so the CR LF of the body and every space are sent
    // as percent escapes.
    return mailTo(c.email, QStringLiteral("?subject=") +
                               encoded(QStringLiteral("Vizor V2.1 Otomatik Email")) +
                               QStringLiteral("&body=") + encoded(body));
}

QUrl SupportRequestMailUrl(const SupportContacts& c) {
    return mailTo(c.email, QStringLiteral("?subject=") + encoded(QStringLiteral("Vizor V1.3 Destek Talebi")));
}
