#include "sheet/SheetContent.h"

#include "charts/QtText.h"
#include "report/ExplainWriter.h"
#include "report/FormatReport.h"

#include <QLocale>

namespace kolvane {
namespace {

// At most this many rows without a world are named on the sheet; the rest are counted.
constexpr std::size_t kLeftOutNamed = 12;

// A list as the sheet sets it: "Ag, Ri", so that a long one can wrap; a
// dash for none in the table, a word in a sentence.
QString ListText(const std::string& commaList, const QString& none = QStringLiteral("–")) {
    if (commaList.empty()) return none;
    return QtText(commaList).replace(QLatin1Char(','), QStringLiteral(", "));
}

QString DigitText(const ProfileDigit& digit) {
    const std::string_view view = digit.View();
    return QString::fromLatin1(view.data(), static_cast<qsizetype>(view.size()));
}

QString BatchTotalText(const SheetSource& source, const NumberSeparators& separators) {
    const auto& product = source.totals[0];
    const auto& budget = source.totals[1];
    if (source.runs <= 1) {
        return QStringLiteral("final gross world product %1 RU; government budget %2 RU")
            .arg(MoneyText(product[0], separators), MoneyText(budget[0], separators));
    }
    const auto spread = [&](const FigureSummary& summary) {
        QStringList values;
        for (const double value : summary) values << MoneyText(value, separators);
        return values.join(QStringLiteral(" / "));
    };
    return QStringLiteral(
               "over %1 runs of each world (minimum / mean / median / maximum): final gross world product "
               "%2 RU; government budget %3 RU")
        .arg(QtText(FormatCount(source.runs, separators)), spread(product), spread(budget));
}

SheetHeading MakeHeading(const SheetSource& source, const SheetOptions& options, const QString& date,
                         const NumberSeparators& separators) {
    SheetHeading heading;
    heading.title = source.fileName;
    heading.subtitle = options.ShowsDice() ? QStringLiteral("Referee's sheet") : QStringLiteral("Players' handout");
    if (options.ShowsDice()) heading.facts.emplace_back(QStringLiteral("Seed"), QString::number(source.seed));
    heading.facts.emplace_back(QStringLiteral("Date"), date);
    QString worlds = QtText(FormatCount(source.worlds.size(), separators));
    if (!source.leftOut.empty()) {
        worlds += QStringLiteral(" (%1 %2 without a world left out)")
                      .arg(source.leftOut.size())
                      .arg(source.leftOut.size() == 1 ? QStringLiteral("row") : QStringLiteral("rows"));
    }
    heading.facts.emplace_back(QStringLiteral("Worlds"), worlds);
    heading.facts.emplace_back(QStringLiteral("Batch total"), BatchTotalText(source, separators));
    if (options.ShowsDice()) {
        for (std::size_t i = 0; i < source.leftOut.size() && i < kLeftOutNamed; ++i) {
            heading.leftOut << source.leftOut[i];
        }
        if (source.leftOut.size() > kLeftOutNamed) {
            heading.leftOut << QStringLiteral("and %1 more").arg(source.leftOut.size() - kLeftOutNamed);
        }
    }
    return heading;
}

SummaryTable MakeSummary(const SheetSource& source, const NumberSeparators& separators) {
    SummaryTable table;
    table.header = {QStringLiteral("World"),
                    QStringLiteral("Profile"),
                    QStringLiteral("Trade codes"),
                    QStringLiteral("Starports"),
                    QStringLiteral("Resources"),
                    QStringLiteral("Labor"),
                    QStringLiteral("Infra\u00adstructure"),
                    QStringLiteral("Culture"),
                    QStringLiteral("Final GWP (RU)"),
                    QStringLiteral("Budget (RU)")};
    table.alignment = {Qt::AlignLeft,    Qt::AlignLeft,    Qt::AlignLeft,    Qt::AlignLeft,  Qt::AlignHCenter,
                       Qt::AlignHCenter, Qt::AlignHCenter, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignRight};
    table.rows.reserve(source.worlds.size());
    for (const SheetWorld& world : source.worlds) {
        const EconomyRecord& record = world.outcome.record;
        table.rows.push_back({ShortName(world.input), QtText(ProfileText(world.input.world.profile)),
                              ListText(TradeCodesText(world.input.world.codes)),
                              ListText(StarportsText(world.input.world.starports)), DigitText(record.ResourcesDigit),
                              DigitText(record.LaborDigit), DigitText(record.InfrastructureDigit),
                              DigitText(record.CultureDigit), MoneyText(record.FinalGrossWorldProduct, separators),
                              MoneyText(record.GovernmentBudget, separators)});
    }
    return table;
}

QStringList Lines(const std::string& text) {
    QStringList lines = QtText(text).split(QLatin1Char('\n'));
    while (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
    return lines;
}

WorldBlock MakeBlock(const SheetWorld& world, const SheetSource& source, const SheetOptions& options,
                     const NumberSeparators& separators) {
    WorldBlock block;
    const InputWorld& input = world.input;
    block.title = QtText(input.Title());
    QStringList facts;
    if (options.ShowsDice() && !world.place.isEmpty()) facts << world.place;
    const QString none = QStringLiteral("none");
    facts << QStringLiteral("trade codes %1").arg(ListText(TradeCodesText(input.world.codes), none))
          << QStringLiteral("starports %1").arg(ListText(StarportsText(input.world.starports), none));
    block.facts = facts.join(QStringLiteral(" · "));
    if (options.ShowsDice()) block.dice = QtText(DiceDrawnText(input.world, world.outcome.dice));
    // The guided-input window shows the report one line a paragraph.
    block.report = Lines(FormatReport(world.outcome.record, separators, "\n"));
    if (options.ShowsExplanations()) block.explanation = Lines(ExplainFigures(input, source.seed, separators));
    if (options.histograms) block.histogram = RollHistogram(input, source.seed, options.histogramRuns);
    return block;
}

}  // namespace

QString ShortName(const InputWorld& world) {
    return QtText(world.name.empty() ? ProfileText(world.world.profile) : world.name);
}

ProductBar ProductBarOf(const InputWorld& world, const RunOutcome& outcome) {
    return {ShortName(world), outcome.record.FinalGrossWorldProduct};
}

ProductChart ProductChartOf(const SheetSource& source) {
    ProductChart chart;
    chart.bars.reserve(source.worlds.size());
    for (const SheetWorld& world : source.worlds) chart.bars.push_back(ProductBarOf(world.input, world.outcome));
    return chart;
}

Sheet BuildSheet(const SheetSource& source, const SheetOptions& options, const NumberSeparators& separators,
                 const Progress& progress) {
    Sheet sheet;
    sheet.kind = options.kind;
    sheet.separators = separators;
    sheet.date = QLocale::system().toString(source.date, QLocale::LongFormat);
    sheet.heading = MakeHeading(source, options, sheet.date, separators);
    sheet.runningHead = source.fileName + QStringLiteral(" — Kolvane economy sheet");
    sheet.runningKind = options.ShowsDice() ? QStringLiteral("Referee's sheet, seed %1").arg(source.seed)
                                            : QStringLiteral("Players' handout");
    sheet.documentTitle = sheet.heading.subtitle + QStringLiteral(": ") + source.fileName;
    sheet.summary = MakeSummary(source, separators);
    if (options.productChart) sheet.chart = ProductChartOf(source);
    sheet.worlds.reserve(source.worlds.size());
    const std::uint64_t total = source.worlds.size();
    for (std::size_t index = 0; index < source.worlds.size(); ++index) {
        sheet.worlds.push_back(MakeBlock(source.worlds[index], source, options, separators));
        if (!progress(index + 1, total)) throw Cancelled{};
    }
    return sheet;
}

}  // namespace kolvane
