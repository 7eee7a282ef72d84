/*
 * Delivers the reading form's edits into another program's form window, or hands the transfer to
 * the web or front-office route. findTarget must run first: it finds target form 1 or 2, reloads
 * the send list from that form's file and sets targetName_. sendFields then maps each send-list
 * row to a form edit, prepares its text from the Aktarim settings and passes it to a
 * WindowDelivery. reportSent shows the status line and counts the transfer.
 */
#include "transfer/transfer_driver.h"

#include "config/app_settings.h"
#include "config/settings.h"
#include "core/edit_names.h"
#include "core/nationality_birthplace.h"
#include "core/prompter.h"
#include "core/reading_form.h"
#include "transfer/field_map.h"
#include "transfer/window_delivery.h"

#include <QFile>
#include <QStringList>

namespace {
const QString kAktarim = QStringLiteral("Aktarim");
// Added to an edit name, this gives the section that maps a list field's value to what the
// target's list expects.
const QString kReplacementSuffix = QStringLiteral(" Aktariminda Degistir");

bool isListField(const QString& edit) {
    return edit == edits::kDocumentType || edit == edits::kNationality || edit == edits::kSex;
}

// The control path of a send-list value: everything after its first blank, or the whole value.
QString pathOf(const QString& value) {
    // Example: a value "A B C" gives the path "B C"; a value without a blank is used whole.
    const qsizetype blank = value.indexOf(QLatin1Char(' '));
    return blank < 0 ? value : value.mid(blank + 1);
}
} // namespace

// Only the six upper-case letters are replaced: "ÇELİK" becomes "CELIK", while "çelik" stays as it
// is.
QString FoldTurkishLetters(QString text) {
    const std::pair<QChar, QChar> folds[] = {
        {QChar(0x00DC), QLatin1Char('U')}, {QChar(0x00D6), QLatin1Char('O')},
        {QChar(0x015E), QLatin1Char('S')}, {QChar(0x00C7), QLatin1Char('C')},
        {QChar(0x0130), QLatin1Char('I')}, {QChar(0x011E), QLatin1Char('G')}};
    for (const auto& [from, to] : folds) {
        text.replace(from, to);
    }
    return text;
}

TransferDriver::TransferDriver(Parts parts, QObject* parent) : QObject(parent), p_(std::move(parts)) {}

QString TransferDriver::readSetting(const QString& section, const QString& key,
                                    const QString& defaultValue) const {
    return p_.settings.ReadSetting(kMainSettings, section, key, defaultValue);
}

// No class configured means that form is not looked for. A window matching both class and caption
// is named "caption:class" in the status line; otherwise any top-level window of the class is
// taken and named by the class alone.
WindowHandle TransferDriver::findForm(const QString& caption, const QString& className) {
    if (className.isEmpty()) {
        return kNoWindow;
    }
    const std::u16string cls = className.toStdU16String();
    if (WindowHandle w = p_.windows.FindTopLevel(cls, caption.toStdU16String())) {
        targetName_ = caption + QLatin1Char(':') + className;
        return w;
    }
    if (WindowHandle w = p_.windows.FindTopLevel(cls, std::u16string())) {
        targetName_ = className;
        return w;
    }
    return kNoWindow;
}

WindowHandle TransferDriver::findTarget() {
    // Cleared first so that a name from an earlier transfer never reaches the status line.
    targetName_.clear();
    const AppSettings& v = p_.values;
    if (WindowHandle w = findForm(v.form1Name, v.form1Class)) {
        // The send list is reloaded for the form found, so each form uses its own definition file.
        p_.sendList.loadFrom(v.postInfoFile);
        return w;
    }
    if (WindowHandle w = findForm(v.form2Name, v.form2Class)) {
        p_.sendList.loadFrom(v.kimlikAktarFile);
        return w;
    }
    return kNoWindow;
}

void TransferDriver::fillBirthplaceFromNationality() {
    const std::optional<QString> birthplace = BirthplaceToFill(
        p_.values.nationalityIntoBirthplace, p_.form.text(edits::kNationality),
        p_.form.text(edits::kBirthPlace), [this](const QString& nationality, const QString& fallback) {
            return readSetting(kNationalityReplacementSection, nationality, fallback);
        });
    if (birthplace) {
        p_.form.setText(edits::kBirthPlace, *birthplace);
    }
}

QString TransferDriver::editNamed(const QString& key) const {
    // The key is matched against the form's edit names without regard to case, and the form's own
    // spelling is returned; an empty result means the key names no edit.
    const QString wanted = QStringLiteral("EDIT_") + key;
    for (const QString& name : p_.form.names()) {
        if (name.compare(wanted, Qt::CaseInsensitive) == 0) {
            return name;
        }
    }
    return {};
}

void TransferDriver::TransferRecord() {
    Q_EMIT transferStarted();
    const WindowHandle target = findTarget();
    // Web mode is checked after findTarget, so the send list and target name are already loaded
    // even though the browser route may not need a window.
    if (p_.values.webTransfer) {
        // The browser is reached through its DevTools address; a target window is not needed.
        transferToWebPage(target);
        return;
    }
    const bool frontOfficeSet = !p_.values.frontOfficeConnection.isEmpty();
    // Without a form window or a front-office connection nothing can be sent; the status says so
    // and nothing is counted.
    if (target == kNoWindow && !frontOfficeSet) {
        p_.prompter.ShowStatus(QStringLiteral("Aktarılamadı ; Form veya Veritabanı Tanımlanmamış !"));
        return;
    }
    fillBirthplaceFromNationality();
    // With no window the front-office route takes over; it counts its own transfers, so reportSent
    // is not called.
    if (target == kNoWindow) {
        if (p_.routes.frontOffice) {
            p_.routes.frontOffice();
        }
        return;
    }
    p_.windows.BringToTop(target);
    const QString report = sendFields(target);
    reportSent(targetName_, report);
}

void TransferDriver::transferToWebPage(WindowHandle browser) {
    if (!p_.routes.webPage) {
        p_.prompter.ShowStatus(QStringLiteral("Web sayfasına aktarım bu kurulumda yok."));
        return;
    }
    fillBirthplaceFromNationality();
    if (browser != kNoWindow) {
        p_.windows.BringToTop(browser);
    }
    // The transfer is reported and counted only when the web route says something was sent; its
    // status line carries no field report.
    if (p_.routes.webPage(browser)) {
        reportSent(browser != kNoWindow ? targetName_ : QStringLiteral("Web"), QString());
    }
}

void TransferDriver::reportSent(const QString& targetName, const QString& report) {
    p_.prompter.ShowStatus(p_.form.text(edits::kGivenNames) + QLatin1Char(' ') +
                           p_.form.text(edits::kSurname) + QStringLiteral(" a ait kayıt ") + targetName +
                           QStringLiteral(" formuna  gönderildi.") + report);
    if (p_.countTransfer) {
        p_.countTransfer();
    }
}

QString TransferDriver::sendFields(WindowHandle target) {
    // Each switch is on only when its setting is exactly "1"; the birth-date switch defaults to
    // "1" and the others to "0".
    const bool listByIndex = readSetting(kAktarim, QStringLiteral("Comboboxlara SiraNo Gonder"),
                                         QStringLiteral("0")) == QLatin1String("1");
    const bool tabAfterIndex = readSetting(kAktarim, QStringLiteral("SiraNodan Sonra Tab Gonder"),
                                           QStringLiteral("0")) == QLatin1String("1");
    const bool enterAfterIndex = readSetting(kAktarim, QStringLiteral("SiraNodan Sonra Enter Gonder"),
                                             QStringLiteral("0")) == QLatin1String("1");
    const bool fold = readSetting(kAktarim, QStringLiteral("ÜÇÖİŞĞ ile UCOSIG ile degistir"),
                                  QStringLiteral("0")) == QLatin1String("1");
    const bool plainBirthDate = readSetting(kAktarim, QStringLiteral("Dogum Tarihinde . veya / gönderme"),
                                            QStringLiteral("1")) == QLatin1String("1");

    const AppSettings& v = p_.values;
    WindowDelivery delivery(
        p_.windows,
        DeliveryOptions{v.sendKeystrokes, v.backspaceBeforeTyping, v.tabAfterTyping, v.upperCaseWhileTyping},
        [this](const std::u16string& section, const std::u16string& key, const std::u16string& def) {
            return readSetting(QString::fromStdU16String(section), QString::fromStdU16String(key),
                               QString::fromStdU16String(def))
                .toStdU16String();
        });
    // Both names mapped to one control: the control gets "first name surname" once.
    const bool namesShareControl =
        p_.sendList.valueOf(QStringLiteral("ADI")) == p_.sendList.valueOf(QStringLiteral("SOYADI"));

    int delivered = 0;
    QStringList unreached;
    // The rows are copied: a setting read during delivery must not change what is walked.
    const QList<FieldMapRow> rows = p_.sendList.rows();
    for (const FieldMapRow& row : rows) {
        if (row.value.isEmpty()) {
            continue;
        }
        const WindowHandle control =
            ResolveControlPath(p_.windows, target, pathOf(row.value).toStdU16String());
        const QString edit = editNamed(row.key);
        // A key that names no edit, or a path that resolves to the form window itself, is skipped
        // and appears in neither count.
        if (edit.isEmpty() || control == target) {
            continue;
        }
        QString text = p_.form.text(edit);
        // Example with ADI and SOYADI mapped alike: the given-names edit sends "AYŞE ÇELİK", and
        // the surname's text is cleared so the empty-text check skips it.
        if (namesShareControl && edit == edits::kGivenNames) {
            text = p_.form.text(edits::kGivenNames) + QLatin1Char(' ') + p_.form.text(edits::kSurname);
        } else if (namesShareControl && edit == edits::kSurname) {
            text.clear();
        }
        // With the switch on, "01.02.1990" is sent as "01021990".
        if (edit == edits::kBirthDate && plainBirthDate) {
            text.remove(QLatin1Char('.'));
            text.remove(QLatin1Char('/'));
        }
        if (text.isEmpty()) {
            continue;
        }
        // Folding happens before the replacement lookup, so when folding is on, the keys of a
        // replacement section must be written in folded letters.
        if (fold) {
            text = FoldTurkishLetters(text);
        }
        if (isListField(edit)) {
            text = readSetting(edit + kReplacementSuffix, text, text);
        }
        if (isListField(edit) && listByIndex) {
            delivery.SelectByIndex(target, control, text.toStdU16String(), edit.toStdU16String(),
                                   tabAfterIndex, enterAfterIndex);
        } else {
            delivery.SendFieldText(target, control, text.toStdU16String());
        }
        if (control == kNoWindow) {
            unreached << row.key;
        } else {
            ++delivered;
        }
    }
    // Example: 5 delivered with keys X and Y unreached gives " 5 alan aktarıldı; ulaşılamayan
    // alan: X, Y."
    QString report = QStringLiteral(" %1 alan aktarıldı").arg(delivered);
    if (!unreached.isEmpty()) {
        report += QStringLiteral("; ulaşılamayan alan: ") + unreached.join(QStringLiteral(", "));
    }
    return report + QLatin1Char('.');
}
