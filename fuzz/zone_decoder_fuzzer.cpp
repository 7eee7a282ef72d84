// The zone decoder on recognised zone lines: the input's lines (at most four) are fitted to their
// format's length, repaired place by place and decoded field by field, with the second model's reading
// after a line "----", as the recognition does with a zone it has cut out of a page.
#include "fuzz_support.h"
#include "ocr/zone_decoder.h"
#include "ocr/zone_lines.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto [first, second] = fuzz::SplitInput(fuzz::Bytes(data, size));
    QStringList lines = QString::fromUtf8(first).split(QLatin1Char('\n')).mid(0, 4);
    QStringList secondReadings =
        QString::fromUtf8(second).split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(0, 4);

    const int count = static_cast<int>(lines.size());
    int widest = 0;
    for (const QString& line : lines) {
        LooksLikeZoneLine(line);
        LooksLikeZoneBody(line);
        widest = std::max(widest, static_cast<int>(NormaliseZoneText(line).size()));
    }
    const int length = SnapZoneLength(count, widest);
    QStringList fitted;
    for (int i = 0; i < count; ++i) {
        const QString fit = FitZoneText(lines[i], length);
        const QString snapped = SnapZoneLine(NormaliseZoneText(lines[i]), length);
        if (fit.size() != length || snapped.size() != length) {
            std::abort(); // both promise a line of exactly the length asked for
        }
        fitted << RepairZoneLine(fit, i, count, i < secondReadings.size() ? secondReadings[i] : QString());
    }
    ZoneFormatOf(fitted);
    ZoneChecksHeld(fitted);
    DecodeZone(fitted, secondReadings);
    // The decoder also meets lines of the wrong length when the page holds a damaged zone.
    DecodeZone(lines, secondReadings);
    return 0;
}
