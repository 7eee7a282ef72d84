#pragma once

#include "core/guest_record.h"

// What a newly read page can be to the record on screen.
enum class PageSide {
    // A document's first or only side (a card front, a passport, a visa, a site document's front): always
    // a record of its own.
    Front,
    // The old identity card's back: it belongs to the card front that waits for it.
    CardBack,
    // A side that may be any document's other side (a card's zone page, a residence permit's back, a site
    // document's back): it joins a record that waits for its back when the guest is the same.
    OtherSide,
};

// Whether a page joins the record on screen, and why not.
enum class PageJoin {
    Joins,
    // A front: the page begins its own document.
    FrontPage,
    // The record on screen has no front waiting for its back (no front picture, a back already, or
    // another kind of document).
    NoFrontWaits,
    // The page names another guest than the record on screen.
    OtherGuest,
};

// The one rule by which a reading decides whether its page is the shown record's other side. Pure: the
// record on screen, what the page is, and the page's own fields as read into an empty record.
PageJoin JoinOfPage(const GuestRecord& shown, PageSide side, const GuestRecord& page);

// Whether nothing on the two records says they are different guests: the identity numbers agree where
// both hold one; otherwise the surname and the birth date agree where both hold them, and at least one
// of them is held by both. A record or a page with no identity at all (no number, surname or birth date)
// says nothing against the other.
bool SameGuest(const GuestRecord& shown, const GuestRecord& page);

// The shown record with the page's fields laid over it: every column the page read replaces the
// shown one, columns the page left empty keep theirs; the page's failed checks come with its columns.
GuestRecord WithPageJoined(GuestRecord shown, const GuestRecord& page);
