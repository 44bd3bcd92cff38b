/*
 * Builds a Sheet from a SheetSource (the rolled worlds and outcomes, header, seed, date and
 * left-out rows) and SheetOptions. SheetFrame makes everything except the table rows and world
 * blocks: heading, running heads, column headers and alignment, map, product chart and credits.
 * The rows and blocks come through a SheetParts. KeptParts makes them all at once, reporting
 * progress and allowing cancellation; SourcedParts shares ownership of the source and makes each
 * one when asked. Both go through one PartMaker, so they give the same text. ShowsDice chooses the
 * referee's sheet, with seed, dice, facts, reports and left-out rows, over the players' handout.
 */
#include "sheet/SheetContent.h"

#include "batch/HexPlace.h"
#include "charts/QtText.h"
#include "generator/MessageText.h"
#include "generator/RecordFields.h"
#include "report/ExplainWriter.h"
#include "report/FigureForm.h"
#include "report/FormatReport.h"
#include "sheet/ProblemText.h"

#include <QLocale>

#include <array>

namespace kolvane {
namespace {

// At most this many rows without a world are named on the sheet; the rest are counted.
constexpr std::size_t kLeftOutNamed = 12;

// A list as the sheet sets it: "Ag, Ri", so that a long one can wrap; a
// dash for none in the table, a word in a sentence.
QString ListText(const std::string& commaList, const QString& none = QStringLiteral("–")) {
    // An empty list gives the none text; "Ag,Ri" becomes "Ag, Ri", which can break after the
    // comma.
    if (commaList.empty()) return none;
    return QtText(commaList).replace(QLatin1Char(','), QStringLiteral(", "));
}

QString BatchTotalText(const SheetSource& source, const NumberSeparators& separators) {
    // totals[0] holds the product and totals[1] the budget. With one run or fewer, only the first
    // entry of each summary is shown.
    const auto& product = source.totals[0];
    const auto& budget = source.totals[1];
    if (source.runs <= 1) {
        return QStringLiteral("final gross world product %1 RU; government budget %2 RU")
            .arg(MoneyText(product[0], separators), MoneyText(budget[0], separators));
    }
    // All entries of a summary are joined in order, for example "10 / 12 / 12 / 15".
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

// FindPlaceColumn takes the header as std::string, so the Qt header is converted one cell at a
// time.
std::vector<std::string> HeaderOf(const SheetSource& source) {
    std::vector<std::string> header;
    header.reserve(source.sourceColumns.size());
    for (const QString& column : source.sourceColumns) header.push_back(column.toStdString());
    return header;
}

PlaceColumn PlaceColumnOf(const SheetSource& source, const SheetOptions& options) {
    return FindPlaceColumn(HeaderOf(source), options.placeColumn);
}

SheetHeading MakeHeading(const SheetSource& source, const SheetOptions& options, const QString& date,
                         const NumberSeparators& separators) {
    SheetHeading heading;
    heading.title = source.fileName;
    heading.subtitle = options.ShowsDice() ? QStringLiteral("Referee's sheet") : QStringLiteral("Players' handout");
    if (options.ShowsDice()) heading.facts.emplace_back(QStringLiteral("Seed"), QString::number(source.seed));
    heading.facts.emplace_back(QStringLiteral("Date"), date);
    QString worlds = QtText(FormatCount(source.worlds.size(), separators));
    // The rows left out are the referee's business; the players see the worlds.
    if (options.ShowsDice() && !source.leftOut.empty()) {
        // The count of left-out rows is written without the number separators; 1 gives "row" and 3
        // gives "rows".
        worlds += QStringLiteral(" (%1 %2 without a world left out)")
                      .arg(source.leftOut.size())
                      .arg(source.leftOut.size() == 1 ? QStringLiteral("row") : QStringLiteral("rows"));
    }
    heading.facts.emplace_back(QStringLiteral("Worlds"), worlds);
    heading.facts.emplace_back(QStringLiteral("Batch total"), BatchTotalText(source, separators));
    if (options.ShowsDice()) {
        // A map left out for want of a clear place column, said where the referee looks.
        const PlaceColumn place = PlaceColumnOf(source, options);
        // The map's absence is noted only when the map was left to the options' default (neither
        // asked for nor refused) and the place-column search reported a problem.
        if (!options.map.has_value() && place.problem) {
            heading.facts.emplace_back(QStringLiteral("Map"), QStringLiteral("none: ") + ProblemText(*place.problem));
        }
        // At most kLeftOutNamed rows are named; 15 rows left out give 12 lines and then "and 3
        // more".
        for (std::size_t i = 0; i < source.leftOut.size() && i < kLeftOutNamed; ++i) {
            heading.leftOut << source.leftOut[i];
        }
        if (source.leftOut.size() > kLeftOutNamed) {
            heading.leftOut << QStringLiteral("and %1 more").arg(source.leftOut.size() - kLeftOutNamed);
        }
    }
    return heading;
}

QString ColumnHeader(const SheetColumn& column, const SheetSource& source) {
    switch (column.kind) {
        case SheetColumn::Kind::Source:
            // The index is a place in the header, so a Source column assumes that header is the
            // one it was resolved against.
            return source.sourceColumns[column.index];
        case SheetColumn::Kind::Member: {
            static const std::array<QString, 4> kMemberHeaders = {QStringLiteral("Name"), QStringLiteral("Profile"),
                                                                  QStringLiteral("Trade codes"),
                                                                  QStringLiteral("Starports")};
            return kMemberHeaders[column.index];
        }
        case SheetColumn::Kind::Dice:
            return QStringLiteral("Dice");
        case SheetColumn::Kind::Field:
            break;
    }
    const RecordField& field = kRecordFields[column.index];
    // The two money figures get short headers with their unit instead of the figure's name.
    if (field.number == &EconomyRecord::FinalGrossWorldProduct) return QStringLiteral("Final GWP (RU)");
    if (field.number == &EconomyRecord::GovernmentBudget) return QStringLiteral("Budget (RU)");
    // A digit's column goes by its extension's name; a soft hyphen lets the longest wrap.
    // A digit's column is one character wide: its header goes by the extension's short name.
    if (field.kind == FieldKind::Digit) {
        static const std::array<QString, 4> kDigitHeaders = {QStringLiteral("Res."), QStringLiteral("Lab."),
                                                             QStringLiteral("Infra."), QStringLiteral("Cult.")};
        // The field index halved picks the short header: indices 0 and 1 give "Res." and 2 and 3
        // give "Lab.". A digit at index 8 or above falls through to FigureName.
        const std::size_t extension = column.index / 2;
        if (extension < kDigitHeaders.size()) return kDigitHeaders[extension];
    }
    return FigureName(column.index);
}

Qt::Alignment ColumnAlignment(const SheetColumn& column) {
    // Columns that are not figures are left-aligned; digits are centred; numeric figures are
    // right-aligned and text figures left-aligned.
    if (column.kind != SheetColumn::Kind::Field) return Qt::AlignLeft;
    const RecordField& field = kRecordFields[column.index];
    if (field.kind == FieldKind::Digit) return Qt::AlignHCenter;
    return field.IsNumber() ? Qt::AlignRight : Qt::AlignLeft;
}

QString CellText(const SheetColumn& column, const SheetWorld& world, const NumberSeparators& separators) {
    switch (column.kind) {
        case SheetColumn::Kind::Source:
            // A row with fewer cells than the header gives an empty cell instead of indexing past
            // the end.
            return column.index < world.input.cells.size() ? QtText(world.input.cells[column.index]).trimmed()
                                                           : QString();
        case SheetColumn::Kind::Member:
            // The lists set as the sheet sets them, so that a long one wraps.
            if (kWorldMembers[column.index].kind == WorldMember::Kind::List) {
                return ListText(kWorldMembers[column.index].text(world.input));
            }
            return QtText(kWorldMembers[column.index].text(world.input));
        case SheetColumn::Kind::Dice: {
            QStringList dice;
            // The dice are listed in the order drawn, for example "3, 5, 1".
            for (const int die : world.outcome.dice) dice << QString::number(die);
            return dice.join(QStringLiteral(", "));
        }
        case SheetColumn::Kind::Field:
            break;
    }
    const RecordField& field = kRecordFields[column.index];
    // Numeric fields are formatted the way the report formats them, with the sheet's separators;
    // other fields use their text form.
    if (!field.IsNumber()) return QtText(std::string(FieldText(field, world.outcome.record)));
    return QtText(FormatInForm(world.outcome.record.*field.number, ReportFormOf(field.number), separators));
}

std::vector<SheetColumn> TableColumnsOf(const SheetSource& source, const SheetOptions& options) {
    // Columns named in the options replace the default set entirely. Dice are then removed from
    // the handout even when they were named.
    std::vector<SheetColumn> columns = options.columns.value_or(DefaultSheetColumns(source.sourceColumns));
    // The dice are the referee's bookkeeping.
    if (!options.ShowsDice()) {
        std::erase_if(columns, [](const SheetColumn& column) { return column.kind == SheetColumn::Kind::Dice; });
    }
    return columns;
}

QStringList Lines(const std::string& text) {
    QStringList lines = QtText(text).split(QLatin1Char('\n'));
    while (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
    return lines;
}

// The report's lines down to its last figure; the lines after it close every report alike.
constexpr qsizetype kReportFigureLines = static_cast<qsizetype>(kFigureLines.back().line) + 1;

WorldBlock MakeBlock(const SheetWorld& world, const SheetSource& source, const SheetOptions& options,
                     std::optional<std::size_t> placeColumn, const NumberSeparators& separators, BlockUse use) {
    WorldBlock block;
    const InputWorld& input = world.input;
    block.title = QtText(input.Title());
    if (options.histograms) {
        // Only painting gets the exact histogram; other uses get an empty WorldHistogram.
        block.histogram = use == BlockUse::Painting
                              ? ExactHistogram(input.world, world.outcome.record.FinalGrossWorldProduct)
                              : WorldHistogram{};
    }
    // The handout's table holds what the players need of each world: its
    // block is only the world's histogram, when chosen.
    if (!options.ShowsDice()) return block;
    QStringList facts;
    if (options.ShowsDice() && !world.place.isEmpty()) facts << world.place;
    // The hex fact is added only when a place column was found and this world's row has a
    // non-empty cell in it.
    if (placeColumn && *placeColumn < input.cells.size() && !input.cells[*placeColumn].empty()) {
        facts << QStringLiteral("hex %1").arg(QtText(input.cells[*placeColumn]).trimmed());
    }
    const QString none = QStringLiteral("none");
    // In a sentence, an empty list reads "none" instead of the table's dash.
    facts << QStringLiteral("trade codes %1").arg(ListText(TradeCodesText(input.world.codes), none))
          << QStringLiteral("starports %1").arg(ListText(StarportsText(input.world.starports), none));
    block.facts = facts.join(QStringLiteral(" · "));
    if (options.ShowsDice()) block.dice = QtText(DiceDrawnText(input.world, world.outcome.dice));
    // The guided-input window shows the report one line a paragraph.
    block.report = Lines(FormatReport(world.outcome.record, separators, "\n")).mid(0, kReportFigureLines);
    // The explanation is written from the source's seed and only when the options ask for
    // explanations.
    if (options.ShowsExplanations()) block.explanation = Lines(ExplainFigures(input, source.seed, separators));
    return block;
}

// The lines that close every report: the credits and notices, said once for the whole sheet.
QStringList CreditLines(const NumberSeparators& separators) {
    // Any report ends the same way, so a default record's report supplies the closing lines; the
    // lines past the figures, with blanks removed, become the credits.
    QStringList credits = Lines(FormatReport(EconomyRecord{}, separators, "\n")).mid(kReportFigureLines);
    credits.removeAll(QString());
    return credits;
}

// Makes a sheet's rows and blocks from a source it does not own.
class PartMaker {
public:
    // Columns and the place column are resolved once per maker. There is one block per world on
    // the referee's sheet or when histograms are chosen; otherwise there are none, and the handout
    // has only its table.
    PartMaker(const SheetSource& source, const SheetOptions& options, const NumberSeparators& separators)
        : source_(source),
          options_(options),
          separators_(separators),
          columns_(TableColumnsOf(source, options)),
          place_(PlaceColumnOf(source, options).index),
          blocks_(options.ShowsDice() || options.histograms ? source.worlds.size() : 0) {}

    const std::vector<SheetColumn>& Columns() const { return columns_; }
    std::size_t RowCount() const { return source_.worlds.size(); }
    QStringList Row(std::size_t row) const {
        QStringList cells;
        cells.reserve(static_cast<qsizetype>(columns_.size()));
        for (const SheetColumn& column : columns_) cells << CellText(column, source_.worlds[row], separators_);
        return cells;
    }
    std::size_t BlockCount() const { return blocks_; }
    // A block is built afresh on every call, with nothing cached.
    WorldBlock Block(std::size_t world, BlockUse use) const {
        return MakeBlock(source_.worlds[world], source_, options_, place_, separators_, use);
    }

private:
    // Only a reference is held, so the source must outlive the maker; SourcedParts makes sure of
    // this by holding it in a shared pointer.
    const SheetSource& source_;
    SheetOptions options_;
    NumberSeparators separators_;
    std::vector<SheetColumn> columns_;
    std::optional<std::size_t> place_;
    std::size_t blocks_;
};

// Every row and block made once and kept.
class KeptParts final : public SheetParts {
public:
    // All rows are made first, without progress; blocks then report progress one at a time. A
    // false from progress throws Cancelled, and the parts made so far are discarded.
    KeptParts(const PartMaker& maker, const Progress& progress) {
        rows_.reserve(maker.RowCount());
        for (std::size_t row = 0; row < maker.RowCount(); ++row) rows_.push_back(maker.Row(row));
        blocks_.reserve(maker.BlockCount());
        for (std::size_t world = 0; world < maker.BlockCount(); ++world) {
            blocks_.push_back(maker.Block(world, BlockUse::Painting));
            if (!progress(world + 1, maker.BlockCount())) throw Cancelled{};
        }
    }
    std::size_t RowCount() const override { return rows_.size(); }
    QStringList Row(std::size_t row) const override { return rows_[row]; }
    std::size_t BlockCount() const override { return blocks_.size(); }
    // The use is ignored, because every kept block was made for painting, histograms included.
    WorldBlock Block(std::size_t world, BlockUse /*use*/) const override { return blocks_[world]; }

private:
    std::vector<QStringList> rows_;
    std::vector<WorldBlock> blocks_;
};

// Each row and block made from the source when it is asked for.
class SourcedParts final : public SheetParts {
public:
    // source_ is declared before maker_, so it is set first and maker_ binds to the object it
    // owns; with the order reversed, maker_ would dereference an empty pointer.
    SourcedParts(std::shared_ptr<const SheetSource> source, const SheetOptions& options,
                 const NumberSeparators& separators)
        : source_(std::move(source)), maker_(*source_, options, separators) {}
    std::size_t RowCount() const override { return maker_.RowCount(); }
    QStringList Row(std::size_t row) const override { return maker_.Row(row); }
    std::size_t BlockCount() const override { return maker_.BlockCount(); }
    WorldBlock Block(std::size_t world, BlockUse use) const override { return maker_.Block(world, use); }

private:
    std::shared_ptr<const SheetSource> source_;
    PartMaker maker_;
};

// Everything but the rows and blocks.
Sheet SheetFrame(const SheetSource& source, const SheetOptions& options, const NumberSeparators& separators,
                 const std::vector<SheetColumn>& columns) {
    Sheet sheet;
    sheet.kind = options.kind;
    sheet.separators = separators;
    // The date is formatted once in the system locale's long form and reused in the heading's Date
    // fact.
    sheet.date = QLocale::system().toString(source.date, QLocale::LongFormat);
    sheet.heading = MakeHeading(source, options, sheet.date, separators);
    sheet.runningHead = source.fileName + QStringLiteral(" — Kolvane economy sheet");
    sheet.runningKind = options.ShowsDice() ? QStringLiteral("Referee's sheet, seed %1").arg(source.seed)
                                            : QStringLiteral("Players' handout");
    // For example, "Players' handout: worlds.csv".
    sheet.documentTitle = sheet.heading.subtitle + QStringLiteral(": ") + source.fileName;
    for (const SheetColumn& column : columns) {
        sheet.summary.header << ColumnHeader(column, source);
        sheet.summary.alignment.push_back(ColumnAlignment(column));
    }
    sheet.map = SheetMapOf(source, options, separators);
    // Whenever SheetMapOf returns a map, the place column has an index, because otherwise it
    // returned nothing or threw.
    if (sheet.map) {
        const PlaceColumn place = PlaceColumnOf(source, options);
        sheet.mapTitle = QStringLiteral("The worlds at their places (column %1)")
                             .arg(QtText(Quoted(source.sourceColumns[*place.index].toStdString())));
    }
    if (options.productChart) sheet.chart = ProductChartOf(source);
    sheet.credits = CreditLines(separators);
    return sheet;
}

void SetParts(Sheet& sheet, const std::shared_ptr<const SheetParts>& parts) {
    // TableRows and WorldBlocks are handed the shared parts, so either kind of part supplies the
    // rows and blocks.
    sheet.summary.rows = TableRows(parts);
    sheet.worlds = WorldBlocks(parts);
}

}  // namespace

QString ShortName(const InputWorld& world) {
    // A world with no name goes by its profile.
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

std::optional<HexMap> SheetMapOf(const SheetSource& source, const SheetOptions& options,
                                 const NumberSeparators& separators) {
    // False means the map was refused; an empty optional means it is decided by whether a place
    // column is found.
    if (options.map == false) return std::nullopt;
    const PlaceColumn place = PlaceColumnOf(source, options);
    if (!place.index) {
        // The map counts as asked for when it was requested explicitly or a place column was
        // named. Only then does a missing column throw: with the search's own problem if there is
        // one, otherwise with a general reason.
        const bool asked = options.map == true || !options.placeColumn.empty();
        if (!asked) return std::nullopt;
        if (place.problem) throw InputError(*place.problem);
        throw InputError(InputProblem{.reason = "the table has no place column (headed \"hex\", \"location\", "
                                                "\"loc\" or \"position\") for the map",
                                      .hint = ProblemHint::ColumnNotFound});
    }
    std::vector<MapInput> inputs;
    inputs.reserve(source.worlds.size());
    for (std::size_t i = 0; i < source.worlds.size(); ++i) {
        const SheetWorld& world = source.worlds[i];
        // The map inputs point into the source, so the map is made while the source is alive.
        inputs.push_back({.index = i, .number = world.number, .world = &world.input, .record = &world.outcome.record});
    }
    return MakeHexMap(inputs, *place.index, source.sourceColumns[*place.index].toStdString(),
                      options.mapField.value_or(DefaultMapField()), separators,
                      options.ShowsDice() ? MapReader::Referee : MapReader::Players, ProblemText);
}

Sheet BuildSheet(const SheetSource& source, const SheetOptions& options, const NumberSeparators& separators,
                 const Progress& progress) {
    // The maker is built first so its columns serve both the frame's headers and the rows.
    const PartMaker maker(source, options, separators);
    Sheet sheet = SheetFrame(source, options, separators, maker.Columns());
    SetParts(sheet, std::make_shared<const KeptParts>(maker, progress));
    return sheet;
}

Sheet BuildSheetPageByPage(std::shared_ptr<const SheetSource> source, const SheetOptions& options,
                           const NumberSeparators& separators) {
    // The reference is taken before the pointer is moved into SourcedParts; the object itself
    // stays alive under that pointer.
    const SheetSource& frame = *source;
    Sheet sheet = SheetFrame(frame, options, separators, TableColumnsOf(frame, options));
    SetParts(sheet, std::make_shared<const SourcedParts>(std::move(source), options, separators));
    return sheet;
}

}  // namespace kolvane
