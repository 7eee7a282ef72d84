// The web script built from the texts of the labelled edits (one line of the input per edit, in the
// form's creation order) by a definition file that names every edit. Every text must come back
// unchanged from its script string once the browser has percent-decoded the address and read the
// string's escapes.
#include "core/eexception.h"
#include "core/field_table.h"
#include "core/reading_form.h"
#include "fuzz_support.h"
#include "transfer/web_script.h"

#include <cstdlib>

namespace {

// The script string's escapes as javascript reads them: \\ \" \r \n \uXXXX.
QString Unescape(const QString& literal) {
    QString out;
    for (qsizetype i = 0; i < literal.size(); ++i) {
        if (literal[i] != QLatin1Char('\\') || i + 1 == literal.size()) {
            out += literal[i];
            continue;
        }
        const QChar next = literal[++i];
        if (next == QLatin1Char('r')) {
            out += QLatin1Char('\r');
        } else if (next == QLatin1Char('n')) {
            out += QLatin1Char('\n');
        } else if (next == QLatin1Char('u') && i + 4 < literal.size()) {
            out += QChar(static_cast<char16_t>(literal.mid(i + 1, 4).toUShort(nullptr, 16)));
            i += 4;
        } else {
            out += next;
        }
    }
    return out;
}

QByteArray Definitions() {
    QByteArray text = "[Weba Aktarim Sekli]\nAdı:0 SiraNo:1=0\n[Web Formundaki Editlerin Adlari]\n";
    int n = 0;
    for (const QString& edit : EditCreationOrder()) {
        text += edit.toUtf8() + "=alan" + QByteArray::number(++n) + "\n";
    }
    text += "[Sirano Aktarimi Parametreleri]\nWeb Form veya Table Adi=ms-formtable\n"
            "[Web Formundaki Editlerin Siralari]\n";
    n = 0;
    for (const QString& edit : EditCreationOrder()) {
        text += edit.toUtf8() + "=" + QByteArray::number(n++) + "\n";
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::EnsureApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const QString path = fuzz::WriteFile(QStringLiteral("Config/WebAktarim.cfg"), Definitions());
    const QStringList texts = QString::fromUtf8(fuzz::Bytes(data, size)).split(QLatin1Char('\n'));
    ReadingForm form;
    const QStringList& edits = EditCreationOrder();
    for (qsizetype i = 0; i < texts.size() && i < edits.size(); ++i) {
        form.setText(edits[i], texts[i]);
    }
    const WebScript script = BuildWebScript(path, form);
    try {
        RequireWebFieldNames(script);
    } catch (const EException&) {
        // Nothing to send: every text was empty.
    }
    WebScriptSource(script.text);

    for (const QString& text : texts) {
        const QString source =
            WebScriptSource(kWebScriptPrefix + u'"' + WebScriptString(text) + QStringLiteral("\";"));
        const qsizetype open = source.indexOf(u'"');
        const qsizetype close = source.lastIndexOf(QStringLiteral("\";"));
        if (open < 0 || close <= open || Unescape(source.mid(open + 1, close - open - 1)) != text) {
            std::abort();
        }
    }
    return 0;
}
