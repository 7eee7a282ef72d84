/*
 * Decides which reader a recognised page goes to, and holds the helpers around that choice:
 * judging the engine's result, turning taught rectangles into and out of their "X1,Y1,X2,Y2" text,
 * naming a chosen document with its side, and gathering reading notes. DocumentKindFinder::find
 * tries the passport zone, then an unnamed zone, then the zone definitions' reference texts. Only
 * with automatic identification on does it go on to the site's reference texts and then the card
 * template score, and it returns the first of these that holds. The definition files are loaded
 * again on every match, and a reference that fails its check is skipped with a note while the rest
 * still match.
 */
#include "reading/document_kind.h"

#include "config/app_settings.h"
#include "config/ini_file.h"
#include "config/settings.h"
#include "core/desk_state.h"
#include "core/reading_form.h"
#include "reading/card_templates.h"
#include "reading/definition_checks.h"
#include "reading/mrz_reader.h"
#include "reading/template_alignment.h"

#include <algorithm>
#include <cmath>

namespace {
// A word no page can hold: a box turned inside out or far off any page, or text with control characters.
bool ImpossibleWord(const Word& w) {
    // Any edge beyond 15000 in either direction, or a box whose right or bottom lies before its
    // left or top, makes the word impossible.
    constexpr int kFarOff = 150 * 100; // a hundred inches in the word grid
    if (w.x2 < w.x1 || w.y2 < w.y1 || w.x1 < -kFarOff || w.y1 < -kFarOff || w.x2 > kFarOff ||
        w.y2 > kFarOff) {
        return true;
    }
    // Tabs and newlines are below 0x20 too, so a word holding them counts as impossible.
    return std::any_of(w.text.begin(), w.text.end(),
                       [](QChar c) { return c.unicode() < 0x20 || c == QChar::ReplacementCharacter; });
}

// A file that cannot be loaded gives a default IniFile, and the error text is dropped, so callers
// simply find no entries or sections.
IniFile loadIni(const QString& path) {
    QString error;
    return IniFile::load(path, &error).value_or(IniFile());
}
} // namespace

QRect AreaFromCoordinates(const QString& coordinates) {
    const QStringList parts = coordinates.split(QLatin1Char(','));
    // Held within a million pixels, far beyond any page, so the edges can be counted without overflow.
    static constexpr int kFarthest = 1 << 20;
    auto part = [&parts](int i) {
        // A missing part is 0, and a huge number is clamped: "5,5,99999999" gives a right edge of
        // 1048576.
        return i < parts.size() ? std::clamp(parts[i].trimmed().toInt(), -kFarthest, kFarthest) : 0;
    };
    // QRect's bottom-right corner is inclusive, so the exclusive edges lose one: "10,20,110,70"
    // gives left 10, top 20, corner (109,69), width 100 and height 50.
    return QRect(QPoint(part(0), part(1)), QPoint(part(2) - 1, part(3) - 1));
}

// Left plus width restores the exclusive edge, so the rectangle from "10,20,110,70" is written
// back as "10,20,110,70".
QString CoordinatesOfArea(const QRect& area) {
    return QStringLiteral("%1,%2,%3,%4")
        .arg(area.left())
        .arg(area.top())
        .arg(area.left() + area.width())
        .arg(area.top() + area.height());
}

QString DocumentNameWithSide(const QString& chosen, const QString& pageCaption) {
    // The test is a substring test, so a name with "Ön Yüz" anywhere in it is kept as it is.
    if (chosen.contains(kFrontPageCaption) || chosen.contains(kBackPageCaption) || chosen == kPassportName) {
        return chosen;
    }
    return chosen + QLatin1Char('-') + pageCaption;
}

QString RecognitionFault(const RecognizedPage& page) {
    const QString notRead = QStringLiteral("; okuma yapılmadı, kayıt değişmedi.");
    QString fault;
    // Only the first fault found is reported: orientation first, then slant (NaN, infinity or more
    // than 45 degrees either way), then the first impossible word.
    if (page.pose.orientation < 0 || page.pose.orientation > 3) {
        fault = QStringLiteral("yön kodu %1").arg(page.pose.orientation);
    } else if (!std::isfinite(page.pose.slant) || std::abs(page.pose.slant) > 45) {
        fault = QStringLiteral("eğim %1 derece").arg(page.pose.slant);
    } else if (const auto bad = std::find_if(page.words.begin(), page.words.end(), ImpossibleWord);
               bad != page.words.end()) {
        // Only the first 40 characters of the word go into the message, followed by its two
        // corners.
        fault = QStringLiteral("kelime \"%1\" (%2,%3)-(%4,%5)")
                    .arg(bad->text.left(40))
                    .arg(bad->x1)
                    .arg(bad->y1)
                    .arg(bad->x2)
                    .arg(bad->y2);
    }
    // A fault in the engine's result takes precedence over the empty-page message.
    if (!fault.isEmpty()) {
        return QStringLiteral("Karakter tanıma motoru geçersiz sonuç verdi (%1)").arg(fault) + notRead;
    }
    // A page is empty only when it has no words and its text is blank or only whitespace; either
    // one alone lets the reading go on.
    if (page.words.empty() && page.text.trimmed().isEmpty()) {
        return QStringLiteral("Karakter tanıma sayfada hiç yazı bulamadı") + notRead +
               QStringLiteral(" Belgenin tarayıcıya düz ve yazılı yüzü camda konduğunu denetleyiniz.");
    }
    return {};
}

void AddReadingNote(QString& note, const QString& text) {
    // The test is for a substring, so a sentence already present inside a longer one is not added
    // again; later sentences are joined by three spaces.
    if (!note.contains(text)) {
        note += (note.isEmpty() ? QString() : QStringLiteral("   ")) + text;
    }
}

DocumentKindFinder::DocumentKindFinder(const Settings& settings, const AppSettings& values,
                                       const DeskState& state, const CardTemplates& templates,
                                       const MrzReader& zones)
    : settings_(settings), values_(values), state_(state), templates_(templates), zones_(zones) {}

// Zone definitions are matched even with automatic identification off; only the site's definitions
// and the card score depend on it. score is left untouched unless the card score is reached.
DocumentKind DocumentKindFinder::find(const RecognizedPage& page, CardSideScore& score, QString& note) const {
    if (const auto passport = MrzReader::findPassport(page.words)) {
        return {DocumentReader::Passport, kPassportName, {}, *passport, {}};
    }
    // This step runs before the zone definitions, so a zone the MrzReader finds on its own always
    // wins over any reference text.
    if (const auto zone = zones_.findUnnamedZone(page.words)) {
        return {DocumentReader::ZoneDocument, MrzReader::zoneDocumentName(*zone), {}, {}, *zone};
    }
    // matchReferenceAreas leaves the reader as None, so each caller sets the reader that fits its
    // file.
    if (auto defined = matchReferenceAreas(page.text, true, note)) {
        defined->reader = DocumentReader::ZoneDefinition;
        return *defined;
    }
    // With automatic identification off, a page no zone or zone definition claims gets an empty
    // kind, and the operator has to choose.
    if (!state_.autoIdentify) {
        return {};
    }
    if (auto site = matchReferenceAreas(page.text, false, note)) {
        site->reader = DocumentReader::SiteDefinition;
        return *site;
    }
    score = scoreCardSides(page.words, page.text);
    if (acceptsCardSide(score)) {
        // Any accepted score whose key is not "NUFUSON" goes to the back reader.
        const bool front = score.key == QLatin1String("NUFUSON");
        return {front ? DocumentReader::CardFront : DocumentReader::CardBack,
                front ? kCardFrontName : kCardBackName,
                {},
                {},
                {}};
    }
    return {};
}

std::optional<DocumentKind>
DocumentKindFinder::matchReferenceAreas(const QString& pageText, bool zoneDefinitions, QString& note) const {
    // The zone definitions come from the barcode identity file, the site's from the main settings
    // file.
    const QString file = zoneDefinitions ? values_.barkodluKimlikTanimFile : settings_.resolve(kMainSettings);
    std::optional<DocumentKind> found;
    const IniFile ini = loadIni(file);
    // Every entry is tested, and found is overwritten on each match, so when two references both
    // appear on the page the later entry in the file names the document.
    for (const auto& [name, reference] : ini.entries(kReferenceSection)) {
        // A short reference would be found on nearly every page and take every reading.
        if (!(zoneDefinitions && IsShippedZoneReference(name, reference))) {
            // A reference Vizor ships for a zone kind skips this check, so the short "P<" is still
            // matched.
            if (const QString problem = ReferenceTextProblem(reference); !problem.isEmpty()) {
                // The note names the file, the entry's line and the entry, and the entry is left
                // out of the matching.
                AddReadingNote(note, DefinitionProblemText(file, ini.lineOf(kReferenceSection, name),
                                                           name + u' ' + problem));
                continue;
            }
        }
        if (pageText.contains(reference)) {
            found = DocumentKind{DocumentReader::None, name, reference, {}, {}};
        }
    }
    return found;
}

CardSideScore DocumentKindFinder::scoreCardSides(const Words& words, const QString& pageText) const {
    // A page without its resolution, or with a wrong one, is scored at the scale each template fits best.
    double front = AlignTemplate(templates_.front, AtFittingScale(templates_.front, words)).average;
    // Each side starts from the average of its template alignment, scored at the scale that fits
    // that template best.
    double back = AlignTemplate(templates_.back, AtFittingScale(templates_.back, words)).average;
    // A reference word adds 1 only when it lies strictly inside its band; a word touching a band
    // edge counts for nothing.
    for (const Word& w : words) {
        if (w.text.contains(values_.frontReferenceWord) && w.y1 > values_.frontBandTop &&
            w.y2 < values_.frontBandBottom) {
            front += 1;
        }
        if (w.text.contains(values_.backReferenceWord) && w.y1 > values_.backBandTop &&
            w.y2 < values_.backBandBottom) {
            back += 1;
        }
    }
    // "PASSPORT" and a run of five "<" each take 1 from both sides, so a passport page rarely
    // passes as a card: front 1.8 with both present falls to -0.2.
    if (pageText.contains(QLatin1String("PASSPORT"))) {
        front -= 1;
        back -= 1;
    }
    if (pageText.contains(QLatin1String("<<<<<"))) {
        front -= 1;
        back -= 1;
    }
    CardSideScore score;
    // The starting score is 0, so a side must score above 0 to be kept. The back replaces the
    // front only when it scores strictly higher, so a tie goes to the front; if neither is above
    // 0, the key stays empty.
    if (front > score.score) {
        score = {front, QStringLiteral("NUFUSON")};
    }
    if (back > score.score) {
        score = {back, QStringLiteral("NUFUSARKA")};
    }
    return score;
}

bool DocumentKindFinder::acceptsCardSide(const CardSideScore& score) const {
    // The comparison is strict, so a score exactly at the minimum is refused.
    return score.score > values_.minimumTypeScore;
}

QStringList DocumentKindFinder::documentTypeNames() const {
    // The site's names are the section names of the identity definitions file, in the order that
    // file gives them.
    return QStringList{kCardFrontName, kCardBackName, kPassportName} +
           loadIni(values_.kimlikTanimFile).sections();
}

DocumentKind DocumentKindFinder::kindOfChosenName(const QString& name, const Words& words) const {
    if (name == kCardFrontName) {
        return {DocumentReader::CardFront, name, {}, {}, {}};
    }
    if (name == kCardBackName) {
        return {DocumentReader::CardBack, name, {}, {}, {}};
    }
    if (name == kPassportName) {
        // The zone is searched in the words the caller passes, and the passport name is kept even
        // when no zone is found.
        const auto passport = MrzReader::findPassport(words);
        return {passport ? DocumentReader::Passport : DocumentReader::None,
                name,
                {},
                passport.value_or(PassportZone{}),
                {}};
    }
    // Any name that is not one of the three built-in kinds goes to the site definition reader,
    // whether or not such a definition exists.
    return {DocumentReader::SiteDefinition, name, {}, {}, {}};
}
