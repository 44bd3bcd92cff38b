/*
 * Builds a one-sheet workbook through a SheetWriter made for XLSX or ODS. Begin fixes the header
 * names and columns_. StartWorld caches the world's text cells, and each Write copies them into a
 * row and appends the dice and the record's figures. WriteSkipped adds a problem row when problems
 * are kept. Every call into the sheet goes through Checked, which turns a WorkbookError into an
 * InputError. Nothing reaches out until End appends the finished file's bytes. Begin must run
 * first, since columns_ sizes both the cached world cells and the skipped rows.
 */
#include "report/WorkbookWriter.h"

#include "batch/InputProblem.h"
#include "generator/RecordFields.h"
#include "report/FigureForm.h"
#include "report/NumberFormat.h"
#include "workbook/SheetWriter.h"
#include "workbook/WorkbookError.h"

namespace kolvane {
namespace {

// The number looks of the figures, by their index.
enum Look : std::size_t { kGeneral, kWhole, kMoney, kMultiplier };
// Indexed by Look, so the order must match the enum; each number cell carries its Look as an index
// into this list.
const std::vector<NumberLook> kLooks = {
    NumberLook{},
    NumberLook{.general = false, .minDecimals = 0, .maxDecimals = 0, .grouping = false},
    NumberLook{.general = false, .minDecimals = 1, .maxDecimals = 4, .grouping = true},
    NumberLook{.general = false, .minDecimals = 1, .maxDecimals = 4, .grouping = false},
};

// Whole fields take kWhole whatever their report form. The trailing return covers a form value
// outside the named cases.
Look LookOf(const RecordField& field) {
    if (field.kind == FieldKind::Whole) return kWhole;
    switch (ReportFormOf(field.number)) {
        case NumberForm::Money:
            return kMoney;
        case NumberForm::Multiplier:
            return kMultiplier;
        case NumberForm::General:
            return kGeneral;
    }
    return kGeneral;
}

// A figure's cell: its number, and its text as the report shows it.
SheetCell FigureCell(const RecordField& field, const EconomyRecord& record) {
    if (!field.IsNumber()) return SheetCell::Text(std::string(FieldText(field, record)));
    // The stored number and its shown text come from the same value, with negative zero removed
    // first.
    const double value = WithoutNegativeZero(record.*field.number);
    const Look look = LookOf(field);
    // The shown text always uses the English separators, whatever the report's settings.
    const NumberSeparators english = NumberSeparators::English();
    const std::string shown = look == kMoney        ? FormatMoney(value, english)
                              : look == kMultiplier ? FormatMultiplier(value, english)
                                                    : FormatGeneral(value, english);
    return SheetCell::Number(value, shown, look);
}

// The dice as CSV gives them: "10,10,4,8,7,1,7".
std::string DiceText(const WorldResult& result) {
    std::string text;
    // A comma goes before every die but the first: dice 3 and 5 give "3,5".
    for (const int die : result.outcome.dice) text += (text.empty() ? "" : ",") + std::to_string(die);
    return text;
}

}  // namespace

WorkbookWriter::WorkbookWriter(WorkbookFormat format, bool keepProblems) : keepProblems_(keepProblems) {
    // Creating the sheet is checked too, so a failure here is an InputError like any other.
    Checked([&] { sheet_ = format == WorkbookFormat::Xlsx ? MakeXlsxWriter("Worlds") : MakeOdsWriter("Worlds"); });
}

WorkbookWriter::~WorkbookWriter() = default;

// What the workbook cannot hold is told as a problem of the input, for the
// front end to offer its ways around it.
template <typename Work>
void WorkbookWriter::Checked(Work&& work) {
    try {
        work();
    } catch (const WorkbookError& error) {
        // Only the NotText fault gets the suffix and the CarryCellsAsIs hint. Every other fault
        // passes its message on with no hint.
        const bool text = error.Fault() == WorkbookFault::NotText;
        throw InputError(InputProblem{
            .reason = std::string(error.what()) + (text ? ", which a workbook cannot hold" : std::string()),
            .hint = text ? ProblemHint::CarryCellsAsIs : ProblemHint::None});
    }
}

void WorkbookWriter::Begin(std::string&, TableHeader header) {
    std::vector<std::string> names;
    // Without a table header, the world's member keys become the leading columns, matching the
    // cells StartWorld writes.
    if (header.empty()) {
        for (const auto& member : kWorldMembers) names.emplace_back(member.key);
    } else {
        names.assign(header.begin(), header.end());
    }
    // columns_ counts only these leading columns; the dice, figures and problem columns come after
    // them.
    columns_ = names.size();
    names.emplace_back(kDiceKey);
    for (const auto& field : kRecordFields) names.emplace_back(field.key);
    if (keepProblems_) names.emplace_back(kProblemKey);
    Checked([&] { sheet_->Begin(names, kLooks); });
}

void WorkbookWriter::StartWorld(const InputWorld& input) {
    worldCells_.clear();
    if (input.cells.empty()) {
        for (const auto& member : kWorldMembers) worldCells_.push_back(SheetCell::Text(member.text(input)));
    } else {
        for (const auto& cell : input.cells) worldCells_.push_back(SheetCell::Text(cell));
    }
    // resize pads short rows with empty cells and cuts long ones, so the dice always land at index
    // columns_.
    worldCells_.resize(columns_);
}

void WorkbookWriter::Write(std::string&, const WorldResult& result) {
    // row_ is reused across calls to keep its storage; copying worldCells_ resets it for this run.
    row_ = worldCells_;
    row_.push_back(SheetCell::Text(DiceText(result)));
    for (const auto& field : kRecordFields) row_.push_back(FigureCell(field, result.outcome.record));
    Checked([&] { sheet_->AddRow(row_); });
}

void WorkbookWriter::WriteSkipped(std::string&, const InputProblem& problem) {
    if (!keepProblems_) return;
    row_.clear();
    for (std::size_t i = 0; i < columns_; ++i) {
        // Missing cells are left empty, and cells beyond columns_ are dropped.
        row_.push_back(i < problem.cells.size() ? SheetCell::Text(problem.cells[i]) : SheetCell{});
    }
    // Empty cells fill the dice and every record field, so the reason lands in the problem column
    // Begin added last.
    row_.resize(columns_ + 1 + kRecordFieldCount);
    row_.push_back(SheetCell::Text(problem.reason));
    Checked([&] { sheet_->AddRow(row_); });
}

void WorkbookWriter::End(std::string& out) {
    // Finish produces the whole file, so this is the only call that adds to out.
    Checked([&] { out += sheet_->Finish(); });
}

}  // namespace kolvane
