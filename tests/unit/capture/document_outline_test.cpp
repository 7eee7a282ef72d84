#include "capture/document_outline.h"
#include "documents.h"
#include "page_conditions.h"
#include "support/offscreen_gui_suite.h"

#include <QLineF>
#include <gtest/gtest.h>

namespace {

class DocumentOutlines : public OffscreenGuiSuite {};

// A cropped data page: the page fills the picture, and its portrait's hard frame is the sharpest rectangle
// on it. The frame has the page's print all around it, so it is not taken for the document; the page is
// read as it is.
TEST_F(DocumentOutlines, AFramedPortraitOnAPageFillingThePictureIsNotTheDocument) {
    for (int layout : {0, 2}) {
        const RenderedDocument doc = RenderPassport(SamplePerson(7), 300, layout);
        ASSERT_FALSE(doc.portrait.isEmpty());
        const QImage picture = FilledWithFramedPortrait(doc);
        EXPECT_TRUE(FindDocumentOutlines(picture, 300).empty()) << "layout " << layout;
        EXPECT_FALSE(FindDocumentOutline(picture, 300)) << "layout " << layout;
    }
}

// A card on a flatbed page beside a framed photograph: the card is the first outline, and the photograph,
// with the card's print outside it, is none.
TEST_F(DocumentOutlines, ACardBesideAPhotographOnTheGlassIsTheDocument) {
    const RenderedDocument card = RenderCardFront(SampleCardFront(3), 300);
    const QRect area = DocumentArea(card.image);
    const QImage page = FlatbedPageWithPhoto(card.image, 300, 11);
    const std::vector<DocumentOutline> outlines = FindDocumentOutlines(page, 300);
    ASSERT_EQ(outlines.size(), 1u);
    const DocumentOutline& found = outlines.front();
    const double across = QLineF(found.corners[0], found.corners[1]).length();
    const double down = QLineF(found.corners[1], found.corners[2]).length();
    EXPECT_NEAR(across, area.width(), 0.03 * area.width());
    EXPECT_NEAR(down, area.height(), 0.03 * area.height());
}

} // namespace
