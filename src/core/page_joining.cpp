/*
 * Decides whether a newly read page is the other side of the record on screen, and merges it when
 * it is. JoinOfPage chooses by the page's side; for OtherSide it asks SameGuest, which compares
 * normalised identity numbers, surnames and birth dates. WithPageJoined then lays the page's texts
 * and failed checks over a copy of the shown record.
 */
#include "core/page_joining.h"

#include "core/kimlik_columns.h"

namespace {

// A surname as the card prints it and as the zone spells it compare equal: Turkish letters folded to
// the zone's, case and everything but letters dropped.
QString comparableName(const QString& name) {
    // The two strings pair by position: the Turkish letter at index i folds to the plain letter at
    // the same index, so both must keep the same length and order. For example, "Öztürk" becomes
    // "OZTURK".
    static const QString turkish = QStringLiteral("ÇĞİÖŞÜçğıöşü");
    static const QString plain = QStringLiteral("CGIOSUcgiosu");
    QString folded;
    for (QChar c : name) {
        const auto at = turkish.indexOf(c);
        if (at >= 0) {
            c = plain.at(at);
        }
        if (c.isLetter()) {
            folded += c.toUpper();
        }
    }
    return folded;
}

QString digitsOf(const QString& text) {
    QString digits;
    for (const QChar c : text) {
        if (c.isDigit()) {
            digits += c;
        }
    }
    return digits;
}

// A zone cuts long names short: the cut name is the other's beginning.
bool namesAgree(const QString& a, const QString& b) {
    // For example, "YILMAZ" and "YILMA" agree. An empty string is a prefix of anything, which is
    // why compare() deals with empties before this is reached.
    return a.startsWith(b) || b.startsWith(a);
}

enum class Agreement { NotBothRead, Agree, Differ };

Agreement compare(const QString& a, const QString& b, bool names) {
    if (a.isEmpty() || b.isEmpty()) {
        return Agreement::NotBothRead;
    }
    const bool same = names ? namesAgree(a, b) : a == b;
    return same ? Agreement::Agree : Agreement::Differ;
}

bool holdsIdentity(const GuestRecord& record) {
    return !digitsOf(record.text(columns::kIdNumber)).isEmpty() ||
           !comparableName(record.text(columns::kSurname)).isEmpty() ||
           !digitsOf(record.text(columns::kBirthDate)).isEmpty();
}

bool awaitsItsBack(const GuestRecord& shown) {
    return !shown.frontImagePath().isEmpty() && shown.backImagePath().isEmpty();
}

} // namespace

bool SameGuest(const GuestRecord& shown, const GuestRecord& page) {
    if (!holdsIdentity(shown) || !holdsIdentity(page)) {
        return true;
    }
    const Agreement number =
        compare(digitsOf(shown.text(columns::kIdNumber)), digitsOf(page.text(columns::kIdNumber)), false);
    if (number != Agreement::NotBothRead) {
        return number == Agreement::Agree;
    }
    const Agreement surname = compare(comparableName(shown.text(columns::kSurname)),
                                      comparableName(page.text(columns::kSurname)), true);
    const Agreement birth =
        compare(digitsOf(shown.text(columns::kBirthDate)), digitsOf(page.text(columns::kBirthDate)), false);
    // A field read on both sides that differs rejects the page at once. Otherwise at least one
    // field must agree: a shown record holding only a surname against a page holding only a birth
    // date gives NotBothRead twice, so the result is false.
    if (surname == Agreement::Differ || birth == Agreement::Differ) {
        return false;
    }
    return surname == Agreement::Agree || birth == Agreement::Agree;
}

PageJoin JoinOfPage(const GuestRecord& shown, PageSide side, const GuestRecord& page) {
    switch (side) {
    case PageSide::Front:
        return PageJoin::FrontPage;
    case PageSide::CardBack:
        // The old card's back carries no name or number of its holder: the waiting front is all there is.
        return awaitsItsBack(shown) && shown.text(columns::kDocumentType) == page.text(columns::kDocumentType)
                   ? PageJoin::Joins
                   : PageJoin::NoFrontWaits;
    case PageSide::OtherSide:
        if (!awaitsItsBack(shown)) {
            return PageJoin::NoFrontWaits;
        }
        return SameGuest(shown, page) ? PageJoin::Joins : PageJoin::OtherGuest;
    }
    // Reached only when side holds a value outside the enum's three cases.
    return PageJoin::FrontPage;
}

GuestRecord WithPageJoined(GuestRecord shown, const GuestRecord& page) {
    // Empty page texts are skipped so that a side reading nothing for a column keeps the front's
    // value. A replaced column loses its earlier failed mark before the page's own marks are laid
    // on below.
    for (auto it = page.texts().cbegin(); it != page.texts().cend(); ++it) {
        if (!it.value().isEmpty()) {
            shown.setText(it.key(), it.value());
            shown.clearFailed(it.key());
        }
    }
    for (const QString& column : page.failedColumns()) {
        shown.markFailed(column, page.failedChecks().value(column));
    }
    return shown;
}
