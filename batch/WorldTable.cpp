#include "batch/WorldTable.h"

#include "batch/WorldLine.h"
#include "generator/MessageText.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <initializer_list>

namespace kolvane {
namespace {

// Blanks around a cell are part of it: nothing is trimmed, so the carried
// columns come out as they went in.
int NoBlanks(unsigned char) {
    return 0;
}

// Blanks around a header name are a spreadsheet's accident.
std::string Lowered(std::string_view text) {
    std::string lowered(TrimBlanks(text));
    for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lowered;
}

// How a reason calls the column of a role ("the header has two codes columns").
std::string_view RoleWord(ColumnRole role) {
    switch (role) {
        case ColumnRole::Name:
            return "name";
        case ColumnRole::Profile:
            return "profile";
        case ColumnRole::Codes:
            return "codes";
        case ColumnRole::Starports:
            return "starport";
    }
    return "";
}

InputProblem HeaderProblem(ColumnRole role, std::string column, std::string reason, ProblemHint hint) {
    return {.column = std::move(column), .reason = std::move(reason), .hint = hint, .role = role};
}

// The column whose header is one of the names (compared without case), or
// none. Two such columns make the table ambiguous.
std::optional<std::size_t> FindColumn(const std::vector<std::string>& header, ColumnRole role, const std::string& given,
                                      std::initializer_list<std::string_view> usual) {
    std::vector<std::string> wanted;
    if (given.empty()) {
        for (const auto name : usual) wanted.emplace_back(name);
    } else {
        wanted.push_back(Lowered(given));
    }
    std::optional<std::size_t> found;
    for (std::size_t i = 0; i < header.size(); ++i) {
        if (std::find(wanted.begin(), wanted.end(), Lowered(header[i])) == wanted.end()) continue;
        if (found) {
            throw InputError(HeaderProblem(role, header[i],
                                           "the header has two " + std::string(RoleWord(role)) + " columns, " +
                                               Quoted(header[*found]) + " and " + Quoted(header[i]),
                                           ProblemHint::ChooseColumn));
        }
        found = i;
    }
    if (!given.empty() && !found) {
        throw InputError(
            HeaderProblem(role, given, "the header has no column " + Quoted(given), ProblemHint::ColumnNotFound));
    }
    return found;
}

bool AllEmpty(const std::vector<std::string>& cells) {
    return std::all_of(cells.begin(), cells.end(), [](const std::string& cell) { return cell.empty(); });
}

}  // namespace

WorldTableReader::WorldTableReader(char delimiter, ColumnNames columns, std::string inputName)
    : tabSeparated_(delimiter == '\t'), names_(std::move(columns)), inputName_(std::move(inputName)) {
    // A CSV cell must be quoted whole or not at all.
    if (csv_init(&parser_, CSV_STRICT | CSV_STRICT_FINI) != 0) throw std::bad_alloc();
    csv_set_delim(&parser_, static_cast<unsigned char>(delimiter));
    csv_set_space_func(&parser_, NoBlanks);
}

WorldTableReader::~WorldTableReader() {
    csv_free(&parser_);
}

void WorldTableReader::OnCell(void* cell, std::size_t length, void* self) {
    auto& reader = *static_cast<WorldTableReader*>(self);
    reader.cells_.emplace_back(static_cast<const char*>(cell), length);
}

void WorldTableReader::OnRowEnd(int, void* self) {
    auto& reader = *static_cast<WorldTableReader*>(self);
    reader.rows_.push_back(std::move(reader.cells_));
    reader.cells_.clear();
}

void WorldTableReader::Feed(std::string_view bytes) {
    if (tabSeparated_) return FeedTabSeparated(bytes);
    // The callbacks only gather cells: rows are checked after the parser
    // returns, where an error can be thrown.
    if (csv_parse(&parser_, bytes.data(), bytes.size(), OnCell, OnRowEnd, this) != bytes.size()) Malformed();
}

void WorldTableReader::Finish() {
    if (tabSeparated_) {
        if (!partialLine_.empty()) EndTabSeparatedLine(partialLine_);
        partialLine_.clear();
        return;
    }
    if (csv_fini(&parser_, OnCell, OnRowEnd, this) != 0) Malformed();
}

void WorldTableReader::FeedTabSeparated(std::string_view bytes) {
    for (auto end = bytes.find('\n'); end != std::string_view::npos; end = bytes.find('\n')) {
        partialLine_.append(bytes.substr(0, end));
        EndTabSeparatedLine(partialLine_);
        partialLine_.clear();
        bytes.remove_prefix(end + 1);
    }
    partialLine_.append(bytes);
}

void WorldTableReader::EndTabSeparatedLine(std::string_view line) {
    if (line.ends_with('\r')) line.remove_suffix(1);
    // Blank lines are no rows, in a TSV table as in a CSV one.
    if (line.empty()) return;
    std::vector<std::string> cells;
    for (const auto cell : SplitAt(line, '\t')) cells.emplace_back(cell);
    rows_.push_back(std::move(cells));
}

void WorldTableReader::Malformed() {
    throw InputError(inputName_ + " row " + std::to_string(rowsRead_ + rows_.size() + 1) +
                     " is not well-formed CSV: " + csv_strerror(csv_error(&parser_)) +
                     " (a quoted cell must end in a quote that is followed by the separator or the line's end)");
}

void WorldTableReader::ReadHeader(std::vector<std::string> cells) {
    header_ = std::move(cells);
    nameColumn_ = FindColumn(header_, ColumnRole::Name, names_.name, {"name", "world"});
    profileColumn_ = FindColumn(header_, ColumnRole::Profile, names_.profile, {"profile"});
    codesColumn_ = FindColumn(header_, ColumnRole::Codes, names_.codes, {"trade codes", "tradecodes", "codes"});
    starportsColumn_ = FindColumn(header_, ColumnRole::Starports, names_.starports, {"starports", "starport"});
    if (!profileColumn_) {
        throw InputError(HeaderProblem(ColumnRole::Profile, {},
                                       "the header has no profile column; name the column that holds the seven "
                                       "digits \"profile\"",
                                       ProblemHint::NameProfileColumn));
    }
    headerRead_ = true;
}

std::optional<InputWorld> WorldTableReader::ReadRow(std::vector<std::string>& cells) const {
    if (AllEmpty(cells)) return std::nullopt;
    // Spreadsheets often end a row with empty cells the header does not have.
    while (cells.size() > header_.size() && cells.back().empty()) cells.pop_back();
    if (cells.size() > header_.size()) {
        throw InputError(std::to_string(cells.size()) + " cells, but the header has " + std::to_string(header_.size()));
    }
    // A row may end early, as some spreadsheets write it: its missing cells are empty.
    cells.resize(header_.size());
    const auto cell = [&](const std::optional<std::size_t>& column) -> std::string_view {
        return column ? std::string_view(cells[*column]) : std::string_view();
    };
    const auto header = [&](const std::optional<std::size_t>& column) -> std::string_view {
        return column ? std::string_view(header_[*column]) : std::string_view();
    };
    InputWorld input;
    input.world.profile = RequiredIn(ParseProfile(cell(profileColumn_)), header(profileColumn_), cell(profileColumn_));
    input.world.codes = RequiredIn(ParseTradeCodes(cell(codesColumn_)), header(codesColumn_), cell(codesColumn_));
    input.world.starports =
        RequiredIn(ParseStarports(cell(starportsColumn_)), header(starportsColumn_), cell(starportsColumn_));
    if (!cell(nameColumn_).empty()) input.name = CheckedWorldName(cell(nameColumn_), header(nameColumn_));
    input.cells = std::move(cells);
    return input;
}

std::string WorldTableReader::UsableName(const std::vector<std::string>& cells) const {
    if (!nameColumn_ || *nameColumn_ >= cells.size()) return {};
    try {
        return CheckedWorldName(cells[*nameColumn_]);
    } catch (const InputError&) {
        return {};  // the name is the problem, or part of it
    }
}

std::vector<InputRow> WorldTableReader::TakeRows() {
    std::vector<InputRow> taken;
    for (auto& cells : rows_) {
        const std::uint64_t row = ++rowsRead_;
        if (!headerRead_) {
            if (AllEmpty(cells)) continue;
            try {
                ReadHeader(std::move(cells));
            } catch (const InputError& error) {
                InputProblem problem = error.Problem();
                problem.place = InputProblem::Place::Row;
                problem.number = row;
                throw InputError(std::move(problem));
            }
            continue;
        }
        if (auto read = ReadCells(row, std::move(cells))) taken.push_back(std::move(*read));
    }
    rows_.clear();
    return taken;
}

std::optional<InputRow> WorldTableReader::ReadCells(std::uint64_t number, std::vector<std::string> cells) const {
    try {
        if (auto world = ReadRow(cells)) return InputRow{number, std::move(*world)};
        return std::nullopt;
    } catch (const InputError& error) {
        InputProblem problem = error.Problem();
        problem.place = InputProblem::Place::Row;
        problem.number = number;
        problem.worldName = UsableName(cells);
        problem.cells = std::move(cells);
        return InputRow{number, std::move(problem)};
    }
}

std::optional<std::size_t> WorldTableReader::ColumnOf(ColumnRole role) const {
    switch (role) {
        case ColumnRole::Name:
            return nameColumn_;
        case ColumnRole::Profile:
            return profileColumn_;
        case ColumnRole::Codes:
            return codesColumn_;
        case ColumnRole::Starports:
            return starportsColumn_;
    }
    return std::nullopt;
}

}  // namespace kolvane
