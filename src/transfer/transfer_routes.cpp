/*
 * Chooses the route a saved guest record takes and holds the web-page and front-office routes,
 * plus the status-line helpers they share. ChooseTransferRoute first looks for target form 1, then
 * form 2, which reloads the shared send list and names the target. It then picks web, window form,
 * front office or none, in that order. WebPageRoute copies the record before filling the
 * birthplace, so the record it is given is not changed.
 */
#include "transfer/transfer_routes.h"

#include "config/app_settings.h"
#include "config/settings.h"
#include "core/eexception.h"
#include "core/kimlik_columns.h"
#include "core/nationality_birthplace.h"
#include "transfer/field_map.h"
#include "transfer/web_transfer.h"
#include "transfer/window_form_route.h"

namespace {

// Target form 1 or 2 by class and caption, else by class alone; sets the name the status line gives it.
WindowHandle findForm(WindowSystem& windows, const QString& caption, const QString& className,
                      QString& targetName) {
    if (className.isEmpty()) {
        return kNoWindow;
    }
    const std::u16string cls = className.toStdU16String();
    if (WindowHandle w = windows.FindTopLevel(cls, caption.toStdU16String())) {
        targetName = caption + QLatin1Char(':') + className;
        return w;
    }
    if (WindowHandle w = windows.FindTopLevel(cls, std::u16string())) {
        targetName = className;
        return w;
    }
    return kNoWindow;
}

// The first target form open, with the send list of its definition file loaded.
WindowHandle findTargetForm(const TransferRouteParts& parts, QString& targetName) {
    const AppSettings& v = parts.values;
    if (WindowHandle w = findForm(parts.windows, v.form1Name, v.form1Class, targetName)) {
        parts.sendList.loadFrom(v.postInfoFile);
        return w;
    }
    if (WindowHandle w = findForm(parts.windows, v.form2Name, v.form2Class, targetName)) {
        parts.sendList.loadFrom(v.kimlikAktarFile);
        return w;
    }
    return kNoWindow;
}

} // namespace

RouteChoice ChooseTransferRoute(const TransferRouteParts& parts) {
    QString targetName;
    // The form is looked for even in web mode: an open target window names the browser in the
    // status line and is brought to the front.
    const WindowHandle target = findTargetForm(parts, targetName);
    if (parts.values.webTransfer) {
        // The browser is reached through its DevTools address; a target window is not needed.
        return {std::make_unique<WebPageRoute>(parts, target, targetName), {}};
    }
    if (target != kNoWindow) {
        return {std::make_unique<WindowFormRoute>(parts, target, targetName), {}};
    }
    // The front office needs both a connection string and a window opener; if either is missing,
    // there is no route.
    if (!parts.values.frontOfficeConnection.isEmpty() && parts.openProfileWindow) {
        return {std::make_unique<FrontOfficeRoute>(parts.openProfileWindow), {}};
    }
    return {nullptr, QStringLiteral("Aktarılamadı ; Form veya Veritabanı Tanımlanmamış !")};
}

QString DativeOfName(const QString& name) {
    static const QString backVowels = QStringLiteral("aıouAIOU");
    static const QString frontVowels = QStringLiteral("eiöüEİÖÜ");
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) {
        return trimmed;
    }
    // The suffix follows the name's last vowel; a name ending in a vowel takes the joining "y".
    QChar lastVowel = u'a';
    // Scans back from the end for the last vowel; a name with no vowel keeps 'a' and so takes the
    // back suffix.
    for (qsizetype i = trimmed.size() - 1; i >= 0; --i) {
        if (backVowels.contains(trimmed[i]) || frontVowels.contains(trimmed[i])) {
            lastVowel = trimmed[i];
            break;
        }
    }
    const bool endsInVowel = backVowels.contains(trimmed.back()) || frontVowels.contains(trimmed.back());
    const QString vowel = frontVowels.contains(lastVowel) ? QStringLiteral("e") : QStringLiteral("a");
    return trimmed + u'\'' + (endsInVowel ? QStringLiteral("y") : QString()) + vowel;
}

QString SentStatus(const GuestRecord& record, const QString& targetName, const QString& report) {
    // simplified trims and collapses blanks, so a record with neither name gives an empty name,
    // and the line then starts with "Kayıt" instead of a suffixed name.
    const QString name =
        (record.text(columns::kGivenNames) + QLatin1Char(' ') + record.text(columns::kSurname)).simplified();
    return (name.isEmpty() ? QStringLiteral("Kayıt") : DativeOfName(name) + QStringLiteral(" ait kayıt")) +
           u' ' + targetName.simplified() + QStringLiteral(" formuna gönderildi.") + report;
}

void fillBirthplaceFromNationality(GuestRecord& record, const Settings& settings, const AppSettings& values) {
    const std::optional<QString> birthplace = BirthplaceToFill(
        values.nationalityIntoBirthplace, record.text(columns::kNationality),
        record.text(columns::kBirthPlace), [&settings](const QString& nationality, const QString& fallback) {
            return settings.ReadSetting(kMainSettings, kNationalityReplacementSection, nationality, fallback);
        });
    // The birthplace changes only when BirthplaceToFill returns a value, and it is changed in the
    // record passed.
    if (birthplace) {
        record.setText(columns::kBirthPlace, *birthplace);
    }
}

TransferOutcome NoRecordToSend() {
    return {false, {}, QStringLiteral("Aktarılacak kimlik kaydı seçilmemiş.")};
}

WebPageRoute::WebPageRoute(const TransferRouteParts& parts, WindowHandle browser, QString targetName)
    : parts_(parts), browser_(browser), targetName_(std::move(targetName)) {}

TransferOutcome WebPageRoute::send(const GuestRecord& saved) {
    // A negative id stands for no saved record; nothing is sent.
    if (saved.id() < 0) {
        return NoRecordToSend();
    }
    // Copied so that the birthplace fill never touches the record the caller holds.
    GuestRecord record = saved;
    fillBirthplaceFromNationality(record, parts_.settings, parts_.values);
    if (browser_ != kNoWindow) {
        parts_.windows.BringToTop(browser_);
    }
    // An EException from the web send becomes the outcome's error with sent false, so the caller
    // does not count it.
    try {
        SendRecordToWebPage(parts_.settings, parts_.values.webAktarimFile, record);
    } catch (const EException& e) {
        return {false, {}, e.text()};
    }
    return {true, SentStatus(record, browser_ != kNoWindow ? targetName_ : QStringLiteral("Web")), {}};
}

FrontOfficeRoute::FrontOfficeRoute(std::function<void(const GuestRecord&)> openProfileWindow)
    : openProfileWindow_(std::move(openProfileWindow)) {}

TransferOutcome FrontOfficeRoute::send(const GuestRecord& record) {
    openProfileWindow_(record);
    // Returns the default outcome; asking, writing and counting are left to the profile window.
    return {};
}
