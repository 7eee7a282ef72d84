/*
 * Checks how a newly read page is matched to the record on screen and merged into it. JoinOfPage
 * looks at the page's side and at both records' identity fields. It decides whether the page
 * joins, is a new front page, belongs to another guest or has no front waiting for it.
 * WithPageJoined then lays the joined page's read fields over the record.
 */
#include "core/kimlik_columns.h"
#include "core/page_joining.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <utility>

namespace {

// Builds a record from pairs of column and UTF-8 text, setting each one through setText.
GuestRecord recordOf(std::initializer_list<std::pair<QString, const char*>> texts) {
    GuestRecord record;
    for (const auto& [column, text] : texts) {
        record.setText(column, QString::fromUtf8(text));
    }
    return record;
}

const char* kCard = "NÜFUS CUZDANI";

// A card front read and saved, waiting for its back.
GuestRecord cardFront() {
    return recordOf({{columns::kDocumentType, kCard},
                     {columns::kIdNumber, "12345678950"},
                     {columns::kSurname, "ŞAHİN"},
                     {columns::kBirthDate, "12.03.1985"},
                     {columns::kFrontImage, "Archive/a.jpg"}});
}

TEST(PageJoining, APageJoinsOnlyTheRecordWhoseOtherSideItIs) {
    // A back image makes the card complete, so no further back or zone page joins it.
    GuestRecord bothSides = cardFront();
    bothSides.setText(columns::kBackImage, QStringLiteral("Archive/b.jpg"));
    const GuestRecord passport = recordOf({{columns::kDocumentType, "PASAPORT"},
                                           {columns::kSurname, "ERIKSSON"},
                                           {columns::kBirthDate, "12.08.1974"},
                                           {columns::kFrontImage, "Archive/p.jpg"}});
    const GuestRecord noIdentity = recordOf({{columns::kFrontImage, "Archive/x.jpg"}});
    // This card back carries only the document type and a registry province, and no identity
    // fields.
    const GuestRecord oldBack =
        recordOf({{columns::kDocumentType, kCard}, {columns::kRegistryProvince, "İZMİR"}});

    struct Case {
        const char* what;
        GuestRecord shown;
        PageSide side;
        GuestRecord page;
        PageJoin expected;
    };
    // A card back joins only a card front that still has no back image. On the other side, a
    // matching identity number joins even when the surname differs, and a different number
    // rejects. With no number, the surname as the zone spells it (SAHIN for ŞAHİN) and the birth
    // date must both agree. A record with no identity accepts any page, and a page with no
    // identity fields joins. A page with only a surname cannot be matched against a shown number.
    const Case cases[] = {
        {"card back after its front", cardFront(), PageSide::CardBack, oldBack, PageJoin::Joins},
        {"card back after a passport", passport, PageSide::CardBack, oldBack, PageJoin::NoFrontWaits},
        {"card back on an empty form", GuestRecord(), PageSide::CardBack, oldBack, PageJoin::NoFrontWaits},
        {"second back of a card", bothSides, PageSide::CardBack, oldBack, PageJoin::NoFrontWaits},
        {"passport after a card front", cardFront(), PageSide::Front, passport, PageJoin::FrontPage},
        {"zone page, same number", cardFront(), PageSide::OtherSide,
         recordOf({{columns::kIdNumber, "12345678950"}, {columns::kSurname, "BASKA"}}), PageJoin::Joins},
        {"zone page, other number", cardFront(), PageSide::OtherSide,
         recordOf({{columns::kIdNumber, "10000000146"},
                   {columns::kSurname, "SAHIN"},
                   {columns::kBirthDate, "12.03.1985"}}),
         PageJoin::OtherGuest},
        {"zone page, surname as the zone spells it and birth date", cardFront(), PageSide::OtherSide,
         recordOf({{columns::kSurname, "SAHIN"}, {columns::kBirthDate, "12.03.1985"}}), PageJoin::Joins},
        {"zone page, same surname, other birth date", cardFront(), PageSide::OtherSide,
         recordOf({{columns::kSurname, "SAHIN"}, {columns::kBirthDate, "01.01.1990"}}), PageJoin::OtherGuest},
        {"stranger's zone page", cardFront(), PageSide::OtherSide,
         recordOf({{columns::kSurname, "ERIKSSON"}, {columns::kBirthDate, "12.08.1974"}}),
         PageJoin::OtherGuest},
        {"zone page of a passport's holder", passport, PageSide::OtherSide,
         recordOf({{columns::kSurname, "ERIKSSON"}, {columns::kBirthDate, "12.08.1974"}}), PageJoin::Joins},
        {"zone page on a record with no identity yet", noIdentity, PageSide::OtherSide,
         recordOf({{columns::kSurname, "ERIKSSON"}}), PageJoin::Joins},
        {"zone page when both sides are there", bothSides, PageSide::OtherSide,
         recordOf({{columns::kIdNumber, "12345678950"}}), PageJoin::NoFrontWaits},
        {"back of a taught document that reads no identity", cardFront(), PageSide::OtherSide,
         recordOf({{columns::kGivenNames, "OTEL"}}), PageJoin::Joins},
        {"shown number, page with surname only", cardFront(), PageSide::OtherSide,
         recordOf({{columns::kSurname, "YILMAZ"}}), PageJoin::OtherGuest},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JoinOfPage(c.shown, c.side, c.page), c.expected) << c.what;
    }
}

TEST(PageJoining, AJoinedPageLaysItsReadFieldsOverTheRecord) {
    GuestRecord shown = cardFront();
    shown.setId(7);
    shown.markFailed(columns::kBirthDate, QStringLiteral("eski"));
    GuestRecord page = recordOf({{columns::kBirthDate, "12.03.1985"},
                                 {columns::kSurname, ""},
                                 {columns::kDocumentNumber, "A12B34567"},
                                 {columns::kBackImage, "Archive/b.jpg"}});
    page.markFailed(columns::kDocumentNumber, QStringLiteral("kontrol hanesi"));

    // The record's id and front image stay, and the page's empty surname leaves ŞAHİN in place.
    // The page's document number and back image are added. The failure marks follow the page: the
    // birth date that was read again loses its mark, while the page's failed document number keeps
    // one.
    const GuestRecord joined = WithPageJoined(shown, page);
    EXPECT_EQ(joined.id(), 7);
    EXPECT_EQ(joined.text(columns::kSurname), QStringLiteral("ŞAHİN"));
    EXPECT_EQ(joined.text(columns::kDocumentNumber), QStringLiteral("A12B34567"));
    EXPECT_EQ(joined.frontImagePath(), QStringLiteral("Archive/a.jpg"));
    EXPECT_EQ(joined.backImagePath(), QStringLiteral("Archive/b.jpg"));
    EXPECT_EQ(joined.failedColumns(), QStringList{columns::kDocumentNumber});
}

} // namespace
