// The web definitions "WebAktarim.cfg": a web transfer builds its script from the file's kind, form
// class, element names and positions, completing the file on the way, and checks the result as the
// transfer does before it hands the script to the browser.
#include "core/eexception.h"
#include "core/reading_form.h"
#include "fuzz_support.h"
#include "transfer/web_script.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::EnsureApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static ReadingForm form;
    form.setText(QStringLiteral("EDIT_ADI"), QStringLiteral("AYŞE"));
    form.setText(QStringLiteral("EDIT_SOYADI"), QStringLiteral("ÇELİK"));
    form.setText(QStringLiteral("EDIT_DOGUMTARIHI"), QStringLiteral("12.05.1980"));
    form.setText(QStringLiteral("EDIT_TCNO"), QStringLiteral("10000000146"));
    const QString path = fuzz::WriteFile(QStringLiteral("Config/WebAktarim.cfg"), fuzz::Bytes(data, size));
    try {
        const WebScript script = BuildWebScript(path, form);
        RequireWebFieldNames(script);
        WebScriptSource(script.text);
    } catch (const EException&) {
        // Shown to the operator; the transfer ends.
    }
    return 0;
}
