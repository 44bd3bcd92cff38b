#pragma once

#include "batch/Progress.h"
#include "charts/HexMap.h"
#include "charts/HistogramPicture.h"
#include "charts/ProductChart.h"
#include "report/NumberFormat.h"
#include "sheet/SheetOptions.h"
#include "sheet/SheetSource.h"

#include <QString>
#include <QStringList>
#include <Qt>

#include <cstddef>
#include <iterator>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace kolvane {

// What a sheet says, in words and numbers ready to be set on pages: every
// text in the user's number forms, every picture's data rolled. Plain data;
// how it falls onto pages is the layout's business. The table's rows and the
// worlds' blocks are either made at once and kept (a sheet the print preview
// paints again and again) or made from the source each time a page needs
// them, so that a sheet of a hundred thousand worlds never holds them all.

// The block that opens the first page.
struct SheetHeading {
    QString title;                                   // the file's name
    QString subtitle;                                // "Referee's sheet" or "Players' handout"
    std::vector<std::pair<QString, QString>> facts;  // label and value: seed, date, worlds, batch total
    QStringList leftOut;                             // rows without a world, on the referee's sheet
};

// One world's block on the referee's sheet: its report as the guided-input
// window shows it, down to its last figure (the report's closing credit
// lines are the sheet's, once, at its end), with what the referee needs
// around it. On the handout, whose table says what the players need of each
// world, a block is only the world's title and histogram, when chosen.
struct WorldBlock {
    QString title;            // "Regina (766A500)"
    QString facts;            // where it is, its trade codes and starports
    QString dice;             // "Dice drawn: …"; empty on the handout
    QStringList report;       // the report's lines down to its last figure
    QStringList explanation;  // every figure's steps, when chosen; else empty
    // When chosen. A block made to be measured has an empty one: where the
    // histogram stands does not depend on what it shows.
    std::optional<WorldHistogram> histogram;
};

// What a block is made for: painting needs it whole; measuring needs its
// text, and no histogram counted.
enum class BlockUse { Painting, Measuring };

// The table's rows and the worlds' blocks of a sheet, as many as it has.
class SheetParts {
public:
    virtual ~SheetParts() = default;
    virtual std::size_t RowCount() const = 0;
    virtual QStringList Row(std::size_t row) const = 0;
    virtual std::size_t BlockCount() const = 0;
    virtual WorldBlock Block(std::size_t world, BlockUse use) const = 0;
};

// Walks a sequence of parts by their index, handing each out by value.
template <typename Sequence, typename Part>
class PartIterator {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = Part;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = Part;
    PartIterator() = default;
    PartIterator(const Sequence* sequence, std::size_t at) : sequence_(sequence), at_(at) {}
    Part operator*() const { return (*sequence_)[at_]; }
    PartIterator& operator++() {
        ++at_;
        return *this;
    }
    PartIterator operator++(int) {
        PartIterator before = *this;
        ++at_;
        return before;
    }
    friend bool operator==(const PartIterator& a, const PartIterator& b) { return a.at_ == b.at_; }

private:
    const Sequence* sequence_ = nullptr;
    std::size_t at_ = 0;
};

// The table's rows, each made or copied when it is read.
class TableRows {
public:
    TableRows() = default;
    explicit TableRows(std::shared_ptr<const SheetParts> parts) : parts_(std::move(parts)) {}
    std::size_t size() const { return parts_ ? parts_->RowCount() : 0; }
    bool empty() const { return size() == 0; }
    QStringList operator[](std::size_t row) const { return parts_->Row(row); }
    PartIterator<TableRows, QStringList> begin() const { return {this, 0}; }
    PartIterator<TableRows, QStringList> end() const { return {this, size()}; }

private:
    std::shared_ptr<const SheetParts> parts_;
};

// The worlds' blocks, each made or copied when it is read: whole, or with
// its text alone for measuring.
class WorldBlocks {
public:
    WorldBlocks() = default;
    explicit WorldBlocks(std::shared_ptr<const SheetParts> parts) : parts_(std::move(parts)) {}
    std::size_t size() const { return parts_ ? parts_->BlockCount() : 0; }
    bool empty() const { return size() == 0; }
    WorldBlock operator[](std::size_t world) const { return parts_->Block(world, BlockUse::Painting); }
    WorldBlock ForMeasuring(std::size_t world) const { return parts_->Block(world, BlockUse::Measuring); }
    PartIterator<WorldBlocks, WorldBlock> begin() const { return {this, 0}; }
    PartIterator<WorldBlocks, WorldBlock> end() const { return {this, size()}; }

private:
    std::shared_ptr<const SheetParts> parts_;
};

// The table of every world, one row each.
struct SummaryTable {
    QStringList header;
    // Per column: names and lists are set left and may wrap; digits are
    // centred and numbers set right, never wrapped.
    std::vector<Qt::Alignment> alignment;
    TableRows rows;

    bool Wraps(std::size_t column) const { return alignment[column] == Qt::AlignLeft; }
};

struct Sheet {
    SheetKind kind = SheetKind::Referee;
    QString documentTitle;  // the PDF's title and the print job's name
    QString runningHead;    // at the top of every page, left and right
    QString runningKind;
    QString date;  // at the foot of every page
    SheetHeading heading;
    SummaryTable summary;
    std::optional<HexMap> map;  // on the first page, under the heading
    QString mapTitle;
    std::optional<ProductChart> chart;
    // Empty where the sheet has none (the handout without histograms).
    WorldBlocks worlds;
    QStringList credits;  // the report's closing lines, once at the end of the sheet
    NumberSeparators separators;
};

// The name a world goes by in the table and the chart: its own, or its
// profile when it has none.
QString ShortName(const InputWorld& world);

// A world's bar in the chart of every world: its short name and its final
// gross world product.
ProductBar ProductBarOf(const InputWorld& world, const RunOutcome& outcome);

// The bar chart of the source's worlds, in its order, as the sheet shows it.
ProductChart ProductChartOf(const SheetSource& source);

// The map of the source's worlds as the options ask for it, or none: not
// asked for, or (unless asked for) no place column. Throws InputError when a
// map is asked for and cannot be drawn (no place column; the named column not
// in the header; two columns that could be meant), and, however the map is
// chosen, for a named place column the header lacks.
std::optional<HexMap> SheetMapOf(const SheetSource& source, const SheetOptions& options,
                                 const NumberSeparators& separators);

// Makes the sheet's content: the texts, the map, each world's report and
// (when chosen) explanation and exact histogram, counted here over every
// outcome of each world's dice. The progress counts worlds; stopping it throws
// Cancelled. Throws InputError as SheetMapOf does.
Sheet BuildSheet(const SheetSource& source, const SheetOptions& options, const NumberSeparators& separators,
                 const Progress& progress);

// The same sheet, whose rows and blocks are made from the source only when
// a page is laid out or painted (a histogram only when painted), and
// dropped once it is: for a sheet painted once, whatever its length. The
// sheet shares the source.
Sheet BuildSheetPageByPage(std::shared_ptr<const SheetSource> source, const SheetOptions& options,
                           const NumberSeparators& separators);

}  // namespace kolvane
