#pragma once

#include <QString>

// Three-letter codes a machine-readable zone may carry for its issuing state or a holder's nationality:
// the states and territories, Germany's "D<<", the British and United Nations variants, the codes for
// stateless persons and refugees, and the "UTO" of the published specimens.
bool IsIcaoCountryCode(const QString& code);

// The code itself when it is known; otherwise the one known code a single look-alike change away (a
// digit read for its letter, "0" for "O", "Q" for "O", "1" for "I" ...), tried best look-alike first.
// A code with no such neighbour comes back unchanged.
QString MendIcaoCountryCode(const QString& code);
