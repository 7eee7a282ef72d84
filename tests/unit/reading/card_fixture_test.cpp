// The card readers on the generated fixture cards, with the word list a perfect recognition would
// give: every printed value with its ink box. This ties the templates to the card layout the fixtures
// (and the real cards they copy) use.
#include "core/guest_record.h"
#include "core/reading_form.h"
#include "documents.h"
#include "qstring_printer.h"
#include "reading/card_reader.h"
#include "reading/template_alignment.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

namespace {

// Owns the one QGuiApplication of the test program: it is created before the first test and
// destroyed after the last, on the offscreen platform so that no display is needed.
class GuiEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app_ = std::make_unique<QGuiApplication>(argc_, argv_);
    }
    void TearDown() override { app_.reset(); }

private:
    // Members, not locals, because QGuiApplication keeps referring to argc and argv. They are
    // declared before app_, so they are destroyed after it.
    int argc_ = 1;
    char name_[16] = "reading_tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QGuiApplication> app_;
};

// Registered during static initialisation, before main runs the tests; gtest takes ownership of
// the environment. kGui itself is never read.
[[maybe_unused]] ::testing::Environment* const kGui = ::testing::AddGlobalTestEnvironment(new GuiEnvironment);

// Each printed value becomes one word at its ink box. Right and bottom are one past the box's
// right() and bottom().
Words PerfectWordList(const RenderedDocument& doc) {
    Words words;
    for (const PlacedText& v : doc.values) {
        words.push_back({v.text, v.box.left(), v.box.top(), v.box.right() + 1, v.box.bottom() + 1});
    }
    return words;
}

// Each seed from 1 to this number samples one card for the tests below.
constexpr unsigned kSeeds = 12;

TEST(CardFixtures, FrontFieldsLandInTheirEdits) {
    const CardTemplates templates = BuildCardTemplates();
    for (unsigned seed = 1; seed <= kSeeds; ++seed) {
        const CardFront card = SampleCardFront(seed);
        const Words words = PerfectWordList(RenderCardFront(card, 300));
        ReadingForm form;
        {
            GuestRecord record;
            CardReader(templates).readFront(words, record);
            ShowRecordInForm(record, form);
        }
        const std::pair<const char*, QString> expected[] = {
            {"EDIT_TCNO", card.tcNo},
            {"EDIT_SOYADI", card.soyadi},
            {"EDIT_ADI", card.adi},
            {"EDIT_BABAADI", card.babaAdi},
            {"EDIT_ANAADI", card.anaAdi},
            {"EDIT_DOGUMYERI", card.dogumYeri},
            {"EDIT_DOGUMTARIHI", card.dogumTarihi},
            {"EDIT_SERI", card.seri},
            {"EDIT_SERINO", card.seriNo},
        };
        for (const auto& [field, value] : expected) {
            EXPECT_EQ(form.text(QString::fromLatin1(field)), value) << "seed " << seed << ' ' << field;
        }
        // A front's words must fit the front template better than the back template, or the reader
        // could pick the wrong side.
        EXPECT_GT(AlignTemplate(templates.front, words).average, AlignTemplate(templates.back, words).average)
            << "seed " << seed;
    }
}

TEST(CardFixtures, BackFieldsLandInTheirEdits) {
    const CardTemplates templates = BuildCardTemplates();
    for (unsigned seed = 1; seed <= kSeeds; ++seed) {
        const CardBack card = SampleCardBack(seed);
        const Words words = PerfectWordList(RenderCardBack(card, 300));
        ReadingForm form;
        {
            GuestRecord record;
            CardReader(templates).readBack(words, record);
            ShowRecordInForm(record, form);
        }
        const std::pair<const char*, QString> expected[] = {
            {"EDIT_NKO_IL", card.il},
            {"EDIT_NKO_ILCE", card.ilce},
            {"EDIT_NKO_MAHALLEKOY", card.mahalle},
            {"EDIT_NKO_CILTNO", card.ciltNo},
            {"EDIT_NKO_AILESIRANO", card.aileSiraNo},
            {"EDIT_NKO_SIRANO", card.siraNo},
            {"EDIT_MEDENIHALI", card.medeniHali},
            {"EDIT_KANGRUBU", card.kanGrubu},
        };
        for (const auto& [field, value] : expected) {
            EXPECT_EQ(form.text(QString::fromLatin1(field)), value) << "seed " << seed << ' ' << field;
        }
        // The mirror check: a back's words must fit the back template better than the front
        // template.
        EXPECT_GT(AlignTemplate(templates.back, words).average, AlignTemplate(templates.front, words).average)
            << "seed " << seed;
    }
}

} // namespace
