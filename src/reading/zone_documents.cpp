#include "reading/zone_documents.h"

#include "ocr/zone_lines.h"

#include <algorithm>

namespace {

bool ZoneLike(const QString& text) {
    return LooksLikeZoneLine(text) || LooksLikeZoneBody(text);
}

// Lines that are a zone of a known format once snapped, or empty. A line much longer than the format's or
// shorter than half of it is some other text, not a zone line with lost or invented fillers.
QStringList AsZone(const QStringList& texts) {
    QStringList lines;
    int longest = 0;
    for (const QString& text : texts) {
        lines << NormaliseZoneText(text);
        longest = std::max(longest, static_cast<int>(lines.back().size()));
    }
    const int length = SnapZoneLength(static_cast<int>(lines.size()), longest);
    for (QString& line : lines) {
        if (line.size() > length + length / 6 || line.size() < length / 2)
            return {};
        line = SnapZoneLine(line, length);
    }
    if (ZoneFormatOf(lines) == ZoneFormat::Unknown)
        return {};
    return DecodeZone(lines);
}

} // namespace

QStringList FindZone(const Words& words) {
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (!LooksLikeZoneLine(words[i].text) &&
            !(i + 1 < words.size() && LooksLikeZoneLine(words[i + 1].text)))
            continue;
        QStringList group;
        for (std::size_t k = i; k < words.size() && group.size() < 3 && ZoneLike(words[k].text); ++k)
            group << words[k].text;
        // Three lines make a TD1 zone; the first two of them may be a two-line zone followed by other text.
        for (const qsizetype count : {qsizetype{3}, qsizetype{2}}) {
            if (group.size() < count)
                continue;
            const QStringList zone = AsZone(group.mid(0, count));
            if (!zone.isEmpty())
                return zone;
        }
    }
    return {};
}

ZoneFieldPositions FieldPositionsOf(ZoneFormat format) {
    ZoneFieldPositions p;
    switch (format) {
    case ZoneFormat::Td1:
        p.number = {1, 6, 14};
        p.issuer = {1, 3, 5};
        p.personalNumber = {1, 16, 30};
        p.birth = {2, 1, 6};
        p.sex = {2, 8, 8};
        p.expiry = {2, 9, 14};
        p.nationality = {2, 16, 18};
        p.name = {3, 1, 30};
        break;
    case ZoneFormat::Td2:
    case ZoneFormat::MrvB:
    case ZoneFormat::Td3:
    case ZoneFormat::MrvA: {
        const bool wide = format == ZoneFormat::Td3 || format == ZoneFormat::MrvA;
        p.name = {1, 6, wide ? 44 : 36};
        p.issuer = {1, 3, 5};
        p.number = {2, 1, 9};
        p.nationality = {2, 11, 13};
        p.birth = {2, 14, 19};
        p.sex = {2, 21, 21};
        p.expiry = {2, 22, 27};
        if (format == ZoneFormat::Td3)
            p.personalNumber = {2, 29, 42};
        break;
    }
    case ZoneFormat::FrenchId:
        // No nationality but the issuer's, no expiry date: the card was valid for a term from its issue.
        p.name = {1, 6, 30};
        p.givenNames = {2, 14, 27};
        p.issuer = {1, 3, 5};
        p.number = {2, 1, 12};
        p.birth = {2, 28, 33};
        p.sex = {2, 35, 35};
        break;
    case ZoneFormat::Unknown:
        break;
    }
    return p;
}

QString DocumentTypeText(const QStringList& zone) {
    const QChar code = zone.isEmpty() || zone[0].isEmpty() ? QChar() : zone[0][0];
    if (code == QLatin1Char('P'))
        return QStringLiteral("PASAPORT");
    if (code == QLatin1Char('V'))
        return QStringLiteral("VIZE");
    if (code == QLatin1Char('I') || code == QLatin1Char('A') || code == QLatin1Char('C'))
        return QStringLiteral("KIMLIK KARTI");
    return ZoneFormatOf(zone) == ZoneFormat::Td3 ? QStringLiteral("PASAPORT")
                                                 : QStringLiteral("KIMLIK KARTI");
}
