// Field accuracy of the whole program on the fixture set: every page of vizor_fixture_gen read by
// `vizor --read --json` in a program folder of its own, and the saved record's KIMLIK columns compared
// with the values the generator placed (card fields; on travel documents the fields of the zone lines).
// Prints the share of exact fields per document kind and variant, the goals, and the mismatches grouped
// by kind and column, most frequent first.
//   field_accuracy_bench [COUNT_PER_KIND [FIRST_SEED] | FOLDER] [--every] [--time]
// COUNT_PER_KIND (default 5) renders a set into a temporary folder, from seed FIRST_SEED (default 1000; the
// validation set starts at 5000); --every also lists each mismatch with its page; --time reads every page
// with plain tesseract too and prints the median time ratio per kind and variant.
#include "child_run.h"
#include "core/kimlik_columns.h"
#include "field_tally.h"
#include "timing.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <vector>

namespace {

// The generator's file names begin with the kind; kinds without a built-in reader (site documents) are left
// out.
const QStringList kPrefixes = {QStringLiteral("card_front_"), QStringLiteral("card_back_"),
                               QStringLiteral("passport_"),   QStringLiteral("td1_"),
                               QStringLiteral("td2_"),        QStringLiteral("td1x_"),
                               QStringLiteral("frid_"),       QStringLiteral("visa_")};
const QStringList kKinds = {QStringLiteral("card front"),  QStringLiteral("card back"),
                            QStringLiteral("passport"),    QStringLiteral("TD1 card"),
                            QStringLiteral("TD2 card"),    QStringLiteral("TD1 foreign"),
                            QStringLiteral("French card"), QStringLiteral("visa")};
const QStringList kVariants = {
    QStringLiteral("clean"),     QStringLiteral("noisy"),     QStringLiteral("skew"),
    QStringLiteral("turn90"),    QStringLiteral("turn180"),   QStringLiteral("blur"),
    QStringLiteral("skew5"),     QStringLiteral("dpi200"),    QStringLiteral("skew15"),
    QStringLiteral("photo"),     QStringLiteral("pitch12"),   QStringLiteral("pitch40"),
    QStringLiteral("nodpi"),     QStringLiteral("wrongdpi"),  QStringLiteral("pitch8-11"),
    QStringLiteral("overprint"), QStringLiteral("annotated"), QStringLiteral("flatbed"),
    QStringLiteral("handheld"),  QStringLiteral("faded"),     QStringLiteral("jpeg15"),
    QStringLiteral("dpi150"),    QStringLiteral("motion")};

struct Page {
    QString image;
    QString document; // the file name without its variant, shared by the variants of one document
    QString kind;
    QString variant;
    std::vector<std::pair<QString, QString>> fields; // column, expected text
};

// Positions counted from 1 as on the document; fillers dropped.
QString ZoneField(const QString& line, int first, int last) {
    return line.mid(first - 1, last - first + 1).remove(QLatin1Char('<'));
}

QString ZoneDate(const QString& text, bool birth) {
    const QString yymmdd = text.left(6);
    const int yy = yymmdd.left(2).toInt();
    const bool lastCentury = birth && yy > QDate::currentDate().year() % 100;
    return yymmdd.mid(4, 2) + QLatin1Char('.') + yymmdd.mid(2, 2) + QLatin1Char('.') +
           (lastCentury ? QStringLiteral("19") : QStringLiteral("20")) + yymmdd.left(2);
}

// The surname ends at the first "<<"; the given names' fillers are blanks.
void AddName(Page& page, const QString& nameField) {
    const qsizetype split = nameField.indexOf(QStringLiteral("<<"));
    page.fields.emplace_back(QStringLiteral("SOYADI"),
                             QString(nameField.left(split)).replace(QLatin1Char('<'), QLatin1Char(' ')));
    const QString given = split < 0 ? QString() : nameField.mid(split);
    page.fields.emplace_back(QStringLiteral("ADI"),
                             QString(given).replace(QLatin1Char('<'), QLatin1Char(' ')).trimmed());
}

// Where a zone keeps a field: its line (from 0) and first position (from 1), as the document counts.
struct ZonePlace {
    int line;
    int first;
};

struct ZoneLayout {
    ZonePlace name, number, nationality, birth, sex, expiry;
};

// TD2 lines are the shorter TD3 lines; TD1 spreads the same fields over three.
constexpr ZoneLayout kTwoLineZone{{0, 6}, {1, 1}, {1, 11}, {1, 14}, {1, 21}, {1, 22}};
constexpr ZoneLayout kThreeLineZone{{2, 1}, {0, 6}, {1, 16}, {1, 1}, {1, 8}, {1, 9}};

// The French card of 1988-2021: surname on line 1, a twelve-place number and the given names on line 2, no
// expiry date.
void AddFrenchCardFields(Page& page, const QStringList& zone) {
    const QString line2 = zone.value(1);
    QString given = line2.mid(13, 14);
    given.replace(QStringLiteral("<<"), QStringLiteral("<"));
    QString surname = zone.value(0).mid(5, 25);
    while (surname.endsWith(QLatin1Char('<')))
        surname.chop(1);
    AddName(page, surname + QStringLiteral("<<") + given);
    page.fields.emplace_back(QStringLiteral("PASS_NO"), ZoneField(line2, 1, 12));
    page.fields.emplace_back(QStringLiteral("PASS_UYRUK"), QStringLiteral("FRA"));
    page.fields.emplace_back(QStringLiteral("DOGUMTARIHI"), ZoneDate(line2.mid(27), true));
    page.fields.emplace_back(QStringLiteral("PASS_CINSIYET"), line2.mid(34, 1));
}

void AddZoneFields(Page& page, const QStringList& zone) {
    if (page.kind == kKinds[6]) {
        AddFrenchCardFields(page, zone);
        return;
    }
    const bool threeLines = page.kind == kKinds[3] || page.kind == kKinds[5];
    const ZoneLayout& z = threeLines ? kThreeLineZone : kTwoLineZone;
    auto at = [&zone](ZonePlace p) { return zone.value(p.line).mid(p.first - 1); };
    AddName(page, at(z.name));
    page.fields.emplace_back(QStringLiteral("PASS_NO"), ZoneField(at(z.number), 1, 9));
    // The German card writes its country as "D"; its definition gives the nationality as "DEU".
    const QString nationality = ZoneField(at(z.nationality), 1, 3);
    const bool germanCard = page.kind == kKinds[4] && nationality == QLatin1String("D");
    page.fields.emplace_back(QStringLiteral("PASS_UYRUK"), germanCard ? QStringLiteral("DEU") : nationality);
    page.fields.emplace_back(QStringLiteral("DOGUMTARIHI"), ZoneDate(at(z.birth), true));
    page.fields.emplace_back(QStringLiteral("PASS_CINSIYET"), at(z.sex).left(1));
    page.fields.emplace_back(QStringLiteral("PASS_EXPIRE"), ZoneDate(at(z.expiry), false));
    if (page.kind == kKinds[3]) {
        page.fields.emplace_back(QStringLiteral("TCNO"), ZoneField(zone[0], 17, 27)); // the Turkish card's
    }
    if (page.kind == kKinds[2]) {
        page.fields.emplace_back(QStringLiteral("PASS_IDNO"), ZoneField(zone[1], 29, 42)); // personal number
    }
}

// "value EDIT_X=TEXT @box" names the form's edit; the record keeps it in column X, as wide as the column.
void AddCardField(Page& page, const QString& field, const QString& text) {
    if (!field.startsWith(QLatin1String("EDIT_")) || field == QLatin1String("EDIT_NULL")) {
        return;
    }
    const QString column = field.mid(5);
    const KimlikColumn* info = FindKimlikColumn(column);
    page.fields.emplace_back(column, info && info->type == ColumnType::Text ? text.left(info->size) : text);
}

Page ReadExpected(const QString& textFile) {
    Page page;
    const QFileInfo info(textFile);
    page.document = info.completeBaseName().section(QLatin1Char('_'), 0, -2);
    for (const char* suffix : {".png", ".jpg"}) {
        const QString image =
            info.path() + QLatin1Char('/') + info.completeBaseName() + QLatin1String(suffix);
        if (QFile::exists(image)) {
            page.image = image;
        }
    }
    for (qsizetype k = 0; k < kPrefixes.size(); ++k) {
        if (info.fileName().startsWith(kPrefixes[k])) {
            page.kind = kKinds[k];
        }
    }
    QFile file(textFile);
    if (page.kind.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        return page;
    }
    QStringList zone;
    QTextStream in(&file);
    for (QString line = in.readLine(); !line.isNull(); line = in.readLine()) {
        if (line.startsWith(QLatin1String("variant="))) {
            const QString v = line.mid(8);
            page.variant = v.startsWith(QLatin1String("noisy"))  ? kVariants[1]
                           : v == QLatin1String("turn2")         ? kVariants[4]
                           : v.startsWith(QLatin1String("turn")) ? kVariants[3]
                                                                 : v;
        } else if (line.startsWith(QLatin1String("zone="))) {
            zone << line.mid(5);
        } else if (line.startsWith(QLatin1String("value "))) {
            const QString value = line.mid(6, line.lastIndexOf(QLatin1String(" @")) - 6);
            const qsizetype equals = value.indexOf(QLatin1Char('='));
            AddCardField(page, value.left(equals), value.mid(equals + 1));
        }
    }
    if (!zone.isEmpty()) {
        page.fields.clear(); // the visual zone's captions are not record fields
        AddZoneFields(page, zone);
    }
    return page;
}

// The wrong readings of one column of one kind; the same wrong reading once, with how often and in which
// variants it came.
struct Misses {
    struct Reading {
        QString text; // "expected"→"read"
        int count = 0;
        std::set<qsizetype> variants;
    };
    int compared = 0;
    int wrong = 0;
    std::vector<Reading> readings;

    void add(const QString& expected, const QString& read, const QString& variant) {
        ++wrong;
        const QString text = QStringLiteral("\"%1\"→\"%2\"").arg(expected, read);
        auto same =
            std::find_if(readings.begin(), readings.end(), [&](const Reading& r) { return r.text == text; });
        if (same == readings.end()) {
            same = readings.insert(readings.end(), {text, 0, {}});
        }
        ++same->count;
        same->variants.insert(kVariants.indexOf(variant));
    }
    QString summary(std::size_t shown) const {
        QStringList parts;
        for (std::size_t i = 0; i < readings.size() && i < shown; ++i) {
            QStringList variants;
            for (const qsizetype v : readings[i].variants) {
                variants << kVariants[v];
            }
            parts << readings[i].text +
                         (readings[i].count > 1 ? QStringLiteral(" ×%1").arg(readings[i].count) : QString()) +
                         QStringLiteral(" (") + variants.join(QLatin1Char(' ')) + QLatin1Char(')');
        }
        if (readings.size() > shown) {
            parts << QStringLiteral("%1 more").arg(readings.size() - shown);
        }
        return parts.join(QStringLiteral(", "));
    }
};

// With --time: the program, on an installation that has read a page before, against plain tesseract on the
// same page; the ratio of the two wall times per page, gathered by kind and variant.
struct TimeRatios {
    std::map<QString, std::map<QString, std::vector<double>>> byKind;
    std::vector<double> all;

    void add(const Page& page, double vizorSeconds, const QString& work) {
        const ChildRun reference = RunTesseract(page.image, work);
        if (reference.exitCode != 0 || reference.seconds <= 0) {
            return;
        }
        const double ratio = vizorSeconds / reference.seconds;
        byKind[page.kind][page.variant].push_back(ratio);
        all.push_back(ratio);
    }

    void print() const {
        std::printf("\ntime ratio vizor / tesseract, median per page (OMP_THREAD_LIMIT=1)\n\n%-12s", "kind");
        for (const QString& variant : kVariants) {
            std::printf(" %8s", qPrintable(variant));
        }
        std::printf("\n");
        for (const QString& kind : kKinds) {
            std::printf("%-12s", qPrintable(kind));
            const auto k = byKind.find(kind);
            for (const QString& variant : kVariants) {
                const bool any = k != byKind.end() && k->second.count(variant);
                any ? std::printf(" %8.2f", median(k->second.at(variant))) : std::printf(" %8s", "-");
            }
            std::printf("\n");
        }
        std::printf("all pages: %.2f\n", median(all));
    }
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList arguments = QCoreApplication::arguments().mid(1);
    const bool every = arguments.removeAll(QStringLiteral("--every")) > 0;
    const bool timed = arguments.removeAll(QStringLiteral("--time")) > 0;
    const QString argument = arguments.value(0, QStringLiteral("5"));
    QTemporaryDir generated;
    QString folder = argument;
    if (!QFileInfo(argument).isDir()) {
        folder = generated.path();
        QStringList generatorArguments = {folder, argument};
        if (arguments.size() > 1) {
            generatorArguments << arguments[1];
        }
        const ChildRun run = RunChild(QStringLiteral(FIXTURE_GENERATOR), generatorArguments,
                                      generated.filePath(QStringLiteral("gen.out")),
                                      generated.filePath(QStringLiteral("gen.err")));
        if (run.exitCode != 0) {
            std::fprintf(stderr, "vizor_fixture_gen failed (exit %d)\n", run.exitCode);
            return 1;
        }
    }

    std::map<QString, std::map<QString, Tally>> byKind; // kind -> variant
    std::map<QString, Tally> uprightOfTurned;           // kind -> the quarter-turned documents, upright
    std::map<QString, Tally> byDocumentClean;           // document -> its clean page
    std::vector<Page> turned;
    std::map<std::pair<QString, QString>, Misses> misses; // (kind, column)
    QStringList failures;
    std::vector<Page> pages;
    for (const QString& name : QDir(folder).entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name)) {
        Page page = ReadExpected(folder + QLatin1Char('/') + name);
        if (!page.image.isEmpty() && !page.fields.empty()) {
            pages.push_back(std::move(page));
        }
    }
    QTemporaryDir installed;
    TimeRatios times;
    if (timed && !pages.empty()) {
        qputenv("OMP_THREAD_LIMIT", "1");
        InstallByReading(pages.front().image, installed.path());
    }
    int done = 0;
    for (const Page& page : pages) {
        std::fprintf(stderr, "\r%d/%zu", ++done, pages.size());
        const VizorReading reading = ReadWithVizor(page.image, timed ? installed.path() : QString());
        if (timed) {
            times.add(page, reading.run.seconds, installed.path());
        }
        if (reading.run.exitCode != 0) {
            failures << QStringLiteral("%1: exit %2, %3")
                            .arg(QFileInfo(page.image).fileName())
                            .arg(reading.run.exitCode)
                            .arg(reading.errors.section(QLatin1Char('\n'), 0, 0));
        }
        for (const auto& [column, expected] : page.fields) {
            const QString read = reading.record.value(column).toString();
            const bool ok = read == expected;
            byKind[page.kind][page.variant].add(ok);
            if (page.variant == kVariants[0]) {
                byDocumentClean[page.document].add(ok);
            }
            Misses& m = misses[{page.kind, column}];
            ++m.compared;
            if (!ok) {
                m.add(expected, read, page.variant);
                if (every) {
                    std::printf("%-24s %-14s \"%s\"→\"%s\"\n", qPrintable(QFileInfo(page.image).fileName()),
                                qPrintable(column), qPrintable(expected), qPrintable(read));
                }
            }
        }
        if (page.variant == kVariants[3]) {
            turned.push_back(page);
        }
    }
    for (const Page& page : turned) {
        const Tally& clean = byDocumentClean[page.document];
        uprightOfTurned[page.kind].exact += clean.exact;
        uprightOfTurned[page.kind].total += clean.total;
    }
    std::fprintf(stderr, "\n");

    std::printf("fields exact, %zu pages read by vizor --read --json\n\n%-12s", pages.size(), "kind");
    for (const QString& variant : kVariants) {
        std::printf(" %8s", qPrintable(variant));
    }
    std::printf("\n");
    for (const QString& kind : kKinds) {
        std::printf("%-12s", qPrintable(kind));
        for (const QString& variant : kVariants) {
            const Tally& t = byKind[kind][variant];
            t.total ? std::printf(" %7.1f%%", t.percent()) : std::printf(" %8s", "-");
        }
        std::printf("\n");
    }

    auto clean = [&](std::initializer_list<int> kinds) {
        Tally sum;
        for (int k : kinds) {
            sum.exact += byKind[kKinds[k]][kVariants[0]].exact;
            sum.total += byKind[kKinds[k]][kVariants[0]].total;
        }
        return sum.percent();
    };
    std::printf("\ngoals\n");
    const double cards = clean({0, 1});
    const double passports = clean({2});
    std::printf("  clean card fronts and backs at least 98%%: %5.1f%%  %s\n", cards,
                cards >= 98 ? "met" : "missed");
    std::printf("  clean passports at least 99%%:             %5.1f%%  %s\n", passports,
                passports >= 99 ? "met" : "missed");
    std::printf("  quarter-turned pages within 2 points of the same documents upright:\n");
    for (const QString& kind : kKinds) {
        const double t = byKind[kind][kVariants[3]].percent();
        const double u = uprightOfTurned[kind].percent();
        if (byKind[kind][kVariants[3]].total) {
            std::printf("    %-11s turned %5.1f%%  upright %5.1f%%  %+5.1f  %s\n", qPrintable(kind), t, u,
                        t - u, t >= u - 2 ? "met" : "missed");
        }
    }

    std::vector<std::pair<std::pair<QString, QString>, Misses>> sorted(misses.begin(), misses.end());
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.second.wrong > b.second.wrong; });
    std::printf("\nmismatches (kind column wrong/compared: \"expected\"→\"read\" (variants))\n");
    for (const auto& [key, m] : sorted) {
        if (m.wrong == 0) {
            break;
        }
        std::printf("  %s %s %d/%d: %s\n", qPrintable(key.first), qPrintable(key.second), m.wrong, m.compared,
                    qPrintable(m.summary(6)));
    }
    for (const QString& failure : failures) {
        std::printf("  no record: %s\n", qPrintable(failure));
    }
    if (timed) {
        times.print();
    }
    return 0;
}
