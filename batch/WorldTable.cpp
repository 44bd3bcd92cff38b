#include "batch/WorldTable.h"

#include "batch/SpreadsheetProfile.h"
#include "batch/TableSplitter.h"
#include "batch/WorldLine.h"
#include "generator/MessageText.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <new>
#include <span>
#include <utility>

namespace kolvane {
namespace {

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

// The headers each role's column goes by unless the user names one.
constexpr std::array<std::string_view, 2> kUsualNames = {"name", "world"};
constexpr std::array<std::string_view, 1> kUsualProfiles = {"profile"};
constexpr std::array<std::string_view, 3> kUsualCodes = {"trade codes", "tradecodes", "codes"};
constexpr std::array<std::string_view, 2> kUsualStarports = {"starports", "starport"};

// The headers, in lower case, a role's column is looked for by: the one the
// user gave, or else the usual ones.
std::vector<std::string> WantedHeaders(const std::string& given, std::span<const std::string_view> usual) {
    if (!given.empty()) return {Lowered(given)};
    return {usual.begin(), usual.end()};
}

bool IsWanted(const std::vector<std::string>& wanted, const std::string& cell) {
    return std::find(wanted.begin(), wanted.end(), Lowered(cell)) != wanted.end();
}

// The column whose header is one of the names (compared without case), or
// none. Two such columns make the table ambiguous.
std::optional<std::size_t> FindColumn(const std::vector<std::string>& header, ColumnRole role, const std::string& given,
                                      std::span<const std::string_view> usual) {
    const std::vector<std::string> wanted = WantedHeaders(given, usual);
    std::optional<std::size_t> found;
    for (std::size_t i = 0; i < header.size(); ++i) {
        if (!IsWanted(wanted, header[i])) continue;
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

// Whether a header, split at some separator, names a profile column.
bool NamesProfileColumn(const std::vector<std::string>& header, const std::string& given) {
    const std::vector<std::string> wanted = WantedHeaders(given, kUsualProfiles);
    return std::any_of(header.begin(), header.end(), [&](const std::string& cell) { return IsWanted(wanted, cell); });
}

// The cells of the first row with any, split at the separator; nothing while
// that row has not ended (unless the input has).
std::optional<std::vector<std::string>> FirstRow(std::string_view bytes, char delimiter, bool atEnd) {
    TableSplitter splitter(delimiter, true);
    try {
        // The header is short: the bytes are split a little at a time until
        // its row has ended, not all of them.
        constexpr std::size_t kPiece = 512;
        for (std::size_t at = 0; at < bytes.size(); at += kPiece) {
            splitter.Feed(bytes.substr(at, kPiece));
            for (auto& row : splitter.TakeRows()) {
                if (!AllEmpty(row.cells)) return std::move(row.cells);
            }
        }
        if (atEnd) splitter.Finish();
    } catch (const InputError&) {
        // Broken quoting is told when the table itself is read.
    }
    for (auto& row : splitter.TakeRows()) {
        if (!AllEmpty(row.cells)) return std::move(row.cells);
    }
    return std::nullopt;
}

// What the separators a header was split at are called in a message.
std::string SeparatorWords(std::optional<char> given) {
    if (!given) return "split at commas or at semicolons";
    if (*given == '\t') return "split at tabs";
    return std::string("split at '") + *given + "'";
}
}  // namespace

WorldTableReader::WorldTableReader(std::optional<char> delimiter, ColumnNames columns, std::string inputName)
    : delimiter_(delimiter), names_(std::move(columns)), inputName_(std::move(inputName)) {
    if (delimiter_ == '\t') splitter_.emplace('\t', false);
}

WorldTableReader::~WorldTableReader() = default;

void WorldTableReader::Feed(std::string_view bytes) {
    if (splitter_) return splitter_->Feed(bytes);
    undecided_.append(bytes);
    FindDelimiter(false);
}

void WorldTableReader::Finish() {
    if (!splitter_) FindDelimiter(true);
    splitter_->Finish();
}

// Waits for the header's row, then takes the separator that finds the
// profile column in it: a comma, else a semicolon, else (for the message
// that follows) a comma.
void WorldTableReader::FindDelimiter(bool atEnd) {
    if (!delimiter_) {
        // A first row longer than any header is no header to choose by.
        constexpr std::size_t kLongestHeader = std::size_t{1} << 20;
        const auto byCommas = FirstRow(undecided_, ',', atEnd);
        if (!byCommas && !atEnd && undecided_.size() < kLongestHeader) return;
        if (byCommas && !NamesProfileColumn(*byCommas, names_.profile)) {
            const auto bySemicolons = FirstRow(undecided_, ';', atEnd);
            if (bySemicolons && NamesProfileColumn(*bySemicolons, names_.profile)) delimiter_ = ';';
        }
    }
    splitter_.emplace(Delimiter(), true);
    const std::string bytes = std::exchange(undecided_, {});
    splitter_->Feed(bytes);
}

void WorldTableReader::ReadHeader(std::vector<std::string> cells) {
    header_ = std::move(cells);
    nameColumn_ = FindColumn(header_, ColumnRole::Name, names_.name, kUsualNames);
    profileColumn_ = FindColumn(header_, ColumnRole::Profile, names_.profile, kUsualProfiles);
    codesColumn_ = FindColumn(header_, ColumnRole::Codes, names_.codes, kUsualCodes);
    starportsColumn_ = FindColumn(header_, ColumnRole::Starports, names_.starports, kUsualStarports);
    if (!profileColumn_) {
        const std::optional<char> tried = delimiter_ == '\t' || delimiter_ == ';' ? delimiter_ : std::nullopt;
        throw InputError(HeaderProblem(ColumnRole::Profile, {},
                                       "the header has no profile column (its cells " + SeparatorWords(tried) +
                                           "); name the column that holds the seven digits \"profile\"",
                                       ProblemHint::NameProfileColumn));
    }
    headerRead_ = true;
}

ProfileValues WorldTableReader::ReadProfile(std::string_view cell, std::vector<InputProblem>& notes) const {
    const std::string_view column = header_[*profileColumn_];
    const auto profile = ParseProfile(cell);
    if (profile) return *profile;
    const auto number = AsSpreadsheetNumber(cell);
    if (!number) RequiredIn(profile, column, cell);
    const bool zeros = number->change == SpreadsheetNumber::Change::DroppedLeadingZeros;
    const std::string what = zeros ? "a spreadsheet took the profile for a number and dropped its leading zeros"
                                   : "a spreadsheet took the E of the profile for an exponent and wrote it back as "
                                     "a number";
    const std::string mend = "formatting the column as text keeps profiles as they are written";
    if (number->profiles.size() == 1) {
        const std::string& restored = number->profiles.front();
        notes.push_back({.column = std::string(column),
                         .value = std::string(cell),
                         .reason = Quoted(cell) + " was read as the profile " + restored + ": " + what + "; " + mend});
        return *ParseProfile(restored);
    }
    std::string reason = "profile " + Quoted(cell) + " is a number: " + what;
    if (number->profiles.empty()) {
        reason += ", and no profile gives this number back";
    } else {
        reason += ", and it could have been any of";
        for (const auto& candidate : number->profiles) reason += " " + candidate;
    }
    throw InputError(InputProblem{.column = std::string(column),
                                  .value = std::string(cell),
                                  .reason = reason + "; " + mend + ", then enter the profile again"});
}

bool WorldTableReader::ReadRow(std::vector<std::string>& cells, std::vector<InputProblem>& notes,
                               InputWorld& input) const {
    if (AllEmpty(cells)) return false;
    // Spreadsheets often end a row with empty cells the header does not have.
    while (cells.size() > header_.size() && cells.back().empty()) cells.pop_back();
    if (cells.size() > header_.size()) {
        std::string reason = "the row has " + std::to_string(cells.size()) + " cells, but the header names " +
                             std::to_string(header_.size()) + " columns";
        if (delimiter_ != '\t') reason += std::string("; a cell that holds '") + Delimiter() + "' must be quoted";
        throw InputError(reason);
    }
    // A row may end early, as some spreadsheets write it: its missing cells are empty.
    cells.resize(header_.size());
    // Blanks around a value are a typing or spreadsheet accident.
    const auto cell = [&](const std::optional<std::size_t>& column) -> std::string_view {
        return column ? TrimBlanks(cells[*column]) : std::string_view();
    };
    const auto header = [&](const std::optional<std::size_t>& column) -> std::string_view {
        return column ? std::string_view(header_[*column]) : std::string_view();
    };
    const std::string_view codes = cell(codesColumn_);
    const std::string_view starports = cell(starportsColumn_);
    const std::string_view name = cell(nameColumn_);
    input.world.profile = ReadProfile(cell(profileColumn_), notes);
    input.world.codes = RequiredIn(ParseTradeCodes(codes), header(codesColumn_), codes);
    input.world.starports = RequiredIn(ParseStarports(starports), header(starportsColumn_), starports);
    if (!name.empty()) input.name = CheckedWorldName(name, header(nameColumn_));
    input.cells = std::move(cells);
    return true;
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
    std::vector<InputRow> rows;
    TakeRowsInto(rows);
    return rows;
}

void WorldTableReader::TakeRowsInto(std::vector<InputRow>& taken) {
    if (!splitter_) return;
    auto rows = splitter_->TakeRows();
    taken.reserve(taken.size() + rows.size());
    for (auto& [row, cells] : rows) {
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
        // Read where it will stay: a row holds much to move.
        if (!ReadCellsInto(row, std::move(cells), taken.emplace_back())) taken.pop_back();
    }
}

std::optional<InputRow> WorldTableReader::ReadCells(std::uint64_t number, std::vector<std::string> cells) const {
    InputRow row;
    if (!ReadCellsInto(number, std::move(cells), row)) return std::nullopt;
    return row;
}

bool WorldTableReader::ReadCellsInto(std::uint64_t number, std::vector<std::string> cells, InputRow& row) const {
    row.number = number;
    std::vector<InputProblem> notes;
    try {
        InputWorld& world = row.content.emplace<InputWorld>();
        if (!ReadRow(cells, notes, world)) return false;
        for (auto& note : notes) {
            note.place = InputProblem::Place::Row;
            note.number = number;
            note.worldName = world.name;
        }
        row.notes = std::move(notes);
        return true;
    } catch (const InputError& error) {
        InputProblem problem = error.Problem();
        problem.place = InputProblem::Place::Row;
        problem.number = number;
        problem.worldName = UsableName(cells);
        problem.cells = std::move(cells);
        row.content = std::move(problem);
        return true;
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
