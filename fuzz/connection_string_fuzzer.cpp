// The connection string of the record database (and of the front office), as the program reads it
// from its settings: parsed into a Qt driver's parameters, quoted in messages with its passwords
// hidden, and its passwords sealed or opened on the way to and from the settings file.
#include "fuzz_support.h"
#include "records/connection_string.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = QString::fromUtf8(fuzz::Bytes(data, size));
    ParseConnectionString(text, QStringLiteral("/opt/vizor/"));
    const QString redacted = RedactConnectionString(text);
    // A password that is hidden stays hidden when the hidden text is hidden again.
    if (RedactConnectionString(redacted) != redacted) {
        std::abort();
    }
    const QString sealed = MapConnectionPasswords(
        text, [](const QString& password) { return QStringLiteral("x;y}=") + password; });
    ParseConnectionString(sealed, QStringLiteral("/opt/vizor/"));
    return 0;
}
