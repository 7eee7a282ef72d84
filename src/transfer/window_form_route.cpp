#include "transfer/window_form_route.h"

#include "config/app_settings.h"
#include "config/settings.h"
#include "core/edit_names.h"
#include "core/field_table.h"
#include "transfer/field_map.h"
#include "transfer/window_delivery.h"

#include <QStringList>

namespace {
const QString kAktarim = QStringLiteral("Aktarim");
const QString kReplacementSuffix = QStringLiteral(" Aktariminda Degistir");

bool isListField(const QString& edit) {
    return edit == edits::kDocumentType || edit == edits::kNationality || edit == edits::kSex;
}

// The control path of a send-list value: everything after its first blank, or the whole value.
QString pathOf(const QString& value) {
    const qsizetype blank = value.indexOf(QLatin1Char(' '));
    return blank < 0 ? value : value.mid(blank + 1);
}

// The labelled edit a send-list key names ("ADI", "odano"): "EDIT_" + key in any letter case.
QString editNamed(const QString& key) {
    const QString wanted = QStringLiteral("EDIT_") + key;
    for (const QString& name : EditCreationOrder()) {
        if (name.compare(wanted, Qt::CaseInsensitive) == 0) {
            return name;
        }
    }
    return {};
}
} // namespace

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

WindowFormRoute::WindowFormRoute(const TransferRouteParts& parts, WindowHandle target, QString targetName)
    : parts_(parts), target_(target), targetName_(std::move(targetName)) {}

QString WindowFormRoute::readSetting(const QString& section, const QString& key,
                                     const QString& defaultValue) const {
    return parts_.settings.ReadSetting(kMainSettings, section, key, defaultValue);
}

TransferOutcome WindowFormRoute::send(const GuestRecord& saved) {
    if (saved.id() < 0) {
        return NoRecordToSend();
    }
    GuestRecord record = saved;
    fillBirthplaceFromNationality(record, parts_.settings, parts_.values);
    parts_.windows.BringToTop(target_);
    const QString report = sendFields(record);
    return {true, SentStatus(record, targetName_, report), {}};
}

WindowFormRoute::TextRules WindowFormRoute::readTextRules() const {
    const auto on = [this](const char* key, const char* defaultValue) {
        return readSetting(kAktarim, QString::fromUtf8(key), QString::fromUtf8(defaultValue)) ==
               QLatin1String("1");
    };
    // Both names mapped to one control: the control gets "first name surname" once.
    const bool namesShareControl =
        parts_.sendList.valueOf(QStringLiteral("ADI")) == parts_.sendList.valueOf(QStringLiteral("SOYADI"));
    return {on("Comboboxlara SiraNo Gonder", "0"),        on("SiraNodan Sonra Tab Gonder", "0"),
            on("SiraNodan Sonra Enter Gonder", "0"),      on("ÜÇÖİŞĞ ile UCOSIG ile degistir", "0"),
            on("Dogum Tarihinde . veya / gönderme", "1"), namesShareControl};
}

QString WindowFormRoute::textFor(const QString& edit, const GuestRecord& record,
                                 const TextRules& rules) const {
    QString text = TextOfEdit(record, edit);
    if (rules.namesShareControl && edit == edits::kGivenNames) {
        text =
            TextOfEdit(record, edits::kGivenNames) + QLatin1Char(' ') + TextOfEdit(record, edits::kSurname);
    } else if (rules.namesShareControl && edit == edits::kSurname) {
        text.clear();
    }
    if (edit == edits::kBirthDate && rules.plainBirthDate) {
        text.remove(QLatin1Char('.'));
        text.remove(QLatin1Char('/'));
    }
    if (text.isEmpty()) {
        return {};
    }
    if (rules.fold) {
        text = FoldTurkishLetters(text);
    }
    if (isListField(edit)) {
        text = readSetting(edit + kReplacementSuffix, text, text);
    }
    return text;
}

QString WindowFormRoute::sendFields(const GuestRecord& record) {
    const TextRules rules = readTextRules();
    const AppSettings& v = parts_.values;
    WindowDelivery delivery(
        parts_.windows,
        DeliveryOptions{v.sendKeystrokes, v.backspaceBeforeTyping, v.tabAfterTyping, v.upperCaseWhileTyping},
        [this](const std::u16string& section, const std::u16string& key, const std::u16string& def) {
            return readSetting(QString::fromStdU16String(section), QString::fromStdU16String(key),
                               QString::fromStdU16String(def))
                .toStdU16String();
        });
    int delivered = 0;
    QStringList unreached;
    // The rows are copied: a setting read during delivery must not change what is walked.
    const QList<FieldMapRow> rows = parts_.sendList.rows();
    for (const FieldMapRow& row : rows) {
        if (row.value.isEmpty()) {
            continue;
        }
        const WindowHandle control =
            ResolveControlPath(parts_.windows, target_, pathOf(row.value).toStdU16String());
        const QString edit = editNamed(row.key);
        const QString text = edit.isEmpty() || control == target_ ? QString() : textFor(edit, record, rules);
        if (text.isEmpty()) {
            continue;
        }
        if (isListField(edit) && rules.listByIndex) {
            delivery.SelectByIndex(target_, control, text.toStdU16String(), edit.toStdU16String(),
                                   rules.tabAfterIndex, rules.enterAfterIndex);
        } else {
            delivery.SendFieldText(target_, control, text.toStdU16String());
        }
        if (control == kNoWindow) {
            unreached << row.key;
        } else {
            ++delivered;
        }
    }
    QString report = QStringLiteral(" %1 alan aktarıldı").arg(delivered);
    if (!unreached.isEmpty()) {
        report += QStringLiteral("; ulaşılamayan alan: ") + unreached.join(QStringLiteral(", "));
    }
    return report + QLatin1Char('.');
}
