/*
 * Builds the JavaScript that fills a web form from a guest record. The definitions file chooses
 * one of two kinds: by element name through a fill function, or by position among the inputs of
 * the first element of a configured class. WebDefinitions holds that file while the script is
 * built, gives missing or placeholder entries their defaults, and writes the file once at the end.
 * WebScriptString escapes record text for the script's double-quoted strings, and WebScriptSource
 * turns a javascript: address back into script text.
 */
#include "transfer/web_script.h"

#include "config/ini_file.h"
#include "core/edit_names.h"
#include "core/eexception.h"
#include "core/field_table.h"
#include "core/guest_record.h"
#include "core/reading_form.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {

const QString kKindSection = QStringLiteral("Weba Aktarim Sekli");
const QString kKindKey = QStringLiteral("Adı:0 SiraNo:1");
const QString kIndexSection = QStringLiteral("Sirano Aktarimi Parametreleri");
const QString kFormClassKey = QStringLiteral("Web Form veya Table Adi");
const QString kNamesSection = QStringLiteral("Web Formundaki Editlerin Adlari");
const QString kPositionsSection = QStringLiteral("Web Formundaki Editlerin Siralari");

// Sets the first element of a name and tells the page's own scripts, as typing would.
const QString kFillFunction =
    QStringLiteral("(function () { function fill(elementName, text) { var element = "
                   "document.getElementsByName(elementName)[0]; "
                   "if (!element) return; element.value = text; for (var kind of [\"input\", \"change\"]) "
                   "element.dispatchEvent(new Event(kind, {bubbles: true})); }");

// The file held in memory while the script is built and written once at the end. A key that is
// missing, or holds the placeholder that stands for missing, gets its default.
class WebDefinitions {
public:
    // A file that cannot be loaded is passed to RaiseError with the loader's error text.
    explicit WebDefinitions(const QString& path) : path_(path) {
        QString error;
        if (auto loaded = IniFile::load(path, &error)) {
            ini_ = std::move(*loaded);
        } else {
            RaiseError(error);
        }
    }

    // Example: a kind key holding "-1" is replaced by "0" in memory and marked for saving; any
    // other stored value is returned as it is.
    QString completed(const QString& section, const QString& key, const QString& placeholder,
                      const QString& defaultValue) {
        const std::optional<QString> stored = ini_.value(section, key);
        if (stored && *stored != placeholder) {
            return *stored;
        }
        ini_.setValue(section, key, defaultValue);
        changed_ = true;
        return defaultValue;
    }

    QString peek(const QString& section, const QString& key) const {
        return ini_.value(section, key).value_or(QString());
    }

    // Writes nothing when no default was added; otherwise creates the file's folder first and
    // passes a save error to RaiseError.
    void save() const {
        QString error;
        if (!changed_) {
            return;
        }
        QDir().mkpath(QFileInfo(path_).path());
        if (!ini_.save(path_, &error)) {
            RaiseError(error);
        }
    }

private:
    QString path_;
    IniFile ini_;
    bool changed_ = false;
};

QString hex4(char16_t code) {
    return QStringLiteral("\\u%1").arg(static_cast<int>(code), 4, 16, QLatin1Char('0'));
}

} // namespace

QString WebScriptString(const QString& text) {
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        if (code == u'\\') {
            out += QStringLiteral("\\\\");
        } else if (code == u'"') {
            out += QStringLiteral("\\\"");
        } else if (code == u'\r') {
            out += QStringLiteral("\\r");
        } else if (code == u'\n') {
            out += QStringLiteral("\\n");
        } else if (code < 0x20 || (code >= 0x7f && code < 0xa0)) {
            out += hex4(code);
        } else if (code == u'%') {
            // % becomes %25, so percent-decoding the script, as WebScriptSource does with an
            // address, gives back a literal %.
            out += QStringLiteral("%25");
        } else {
            out += c;
        }
    }
    return out;
}

WebScript BuildWebScript(const QString& cfgPath, const ReadingForm& form) {
    return BuildWebScript(cfgPath, RecordOfForm(form));
}

WebScript BuildWebScript(const QString& cfgPath, const GuestRecord& record) {
    WebDefinitions file(cfgPath);
    // Both entries are completed first, so a missing or placeholder kind reads back as "0" (by
    // name) below.
    file.completed(kKindSection, kKindKey, QStringLiteral("-1"), QStringLiteral("0"));
    const QString formClass =
        file.completed(kIndexSection, kFormClassKey, QStringLiteral("Test"), QStringLiteral("ms-formtable"));

    QString fills;
    QString byIndex = kWebScriptPrefix + QStringLiteral("formtable = document.getElementsByClassName(\"") +
                      formClass +
                      QStringLiteral("\")[0]; inputs = formtable.getElementsByTagName(\"input\"); "
                                     "selects = formtable.getElementsByTagName(\"select\"); ");
    QStringList nameTargets;
    QStringList indexTargets;

    const bool byName = file.peek(kKindSection, kKindKey) == QLatin1String("0");
    const QString first = edits::kGivenNames;
    const QString last = edits::kSurname;
    const QString joinSection = byName ? kNamesSection : kPositionsSection;
    // If given names and surname share one entry in the section the chosen kind uses, both receive
    // "<given> <surname>". Two missing entries also compare equal, but both are then completed
    // empty and neither is filled.
    const bool joined = file.peek(joinSection, first) == file.peek(joinSection, last);
    const QString joinedName = TextOfEdit(record, first) + u' ' + TextOfEdit(record, last);

    for (const QString& edit : EditCreationOrder()) {
        const QString value =
            joined && (edit == first || edit == last) ? joinedName : TextOfEdit(record, edit);
        // A missing or placeholder name or position is written back empty, so the file gains an
        // entry for each edit, and an empty entry sends nothing.
        const QString name = file.completed(kNamesSection, edit, QStringLiteral("Tanimsiz"), QString());
        const QString position = file.completed(kPositionsSection, edit, QStringLiteral("-1"), QString());
        if (!name.isEmpty() && !value.isEmpty()) {
            fills += QStringLiteral(" fill(\"") + WebScriptString(name) + QStringLiteral("\", \"") +
                     WebScriptString(value) + QStringLiteral("\");");
            nameTargets << name;
        }
        if (!position.isEmpty() && !value.isEmpty()) {
            // The position is placed as written: 3 gives inputs[3].
            const QString input = QStringLiteral("inputs[") + position + u']';
            byIndex +=
                u' ' + input + QStringLiteral(".value = \"") + WebScriptString(value) + QStringLiteral("\";");
            indexTargets << input;
        }
    }
    file.save();

    // Ending in void(0) leaves the script's value undefined; a javascript: address with any other
    // value replaces the page with that value.
    const QString end = QStringLiteral("void(0);");
    // With no fill at all, the by-name script is only the prefix and the ending; otherwise "
    // })();" closes and calls the function that kFillFunction opens.
    if (byName) {
        // A page's element names ("name", "status", "location", "guest-father") are no script names: each
        // element is looked up by its name as a string, and nothing of the page's window is assigned.
        const QString text = fills.isEmpty()
                                 ? kWebScriptPrefix + end
                                 : kWebScriptPrefix + kFillFunction + fills + QStringLiteral(" })(); ") + end;
        return {text, WebScriptKind::ByName, nameTargets};
    }
    return {byIndex + end, WebScriptKind::ByIndex, indexTargets};
}

void RequireWebFieldNames(const WebScript& script) {
    // Only the by-name kind needs targets; a by-index script with none is accepted.
    if (script.kind == WebScriptKind::ByName && script.targets.isEmpty()) {
        RaiseError(
            QStringLiteral("Aktarım Yapılacak Web Sayfası Form Alan Adlari Tanimsiz Lütfen Tanimlayınız"));
    }
}

QString WebScriptSource(const QString& address) {
    // Example: "javascript:fill(%22a%22)" decodes to 'javascript:fill("a")', then loses its
    // 11-character prefix, matched in any case.
    QString source = QUrl::fromPercentEncoding(address.toUtf8());
    if (source.startsWith(QLatin1String("javascript:"), Qt::CaseInsensitive)) {
        source.remove(0, 11);
    }
    return source;
}
