/*
 * Turns a CSV, TSV or workbook table into one InputRow per row that holds something: a world, or
 * the problem that keeps the row from being one. For CSV without a given separator, bytes wait in
 * undecided_ until FindDelimiter splits the first filled row at each separator in turn and keeps
 * the first one that yields a profile column; from then on a TableSplitter splits rows. Workbook
 * rows skip splitting and wait in given_ from AddRow. TakeRowsInto reads the first filled row as
 * the header through ReadHeader, which fixes the role columns, and sends every later row through
 * ReadCellsInto and ReadRow. Notes about the whole table collect in notes_, and TakeNotes adds the
 * E/X starport summary, so it belongs after the rows are taken.
 */
#include "batch/WorldTable.h"

#include "batch/EconomyColumns.h"
#include "batch/SpreadsheetProfile.h"
#include "batch/TableSplitter.h"
#include "batch/WorldLine.h"
#include "generator/MessageText.h"
#include "generator/RecordFields.h"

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
    // The cast to unsigned char keeps std::tolower defined for bytes above 127.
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
    // Reached only for a value outside the four enumerators.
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
    // A name the user gave replaces the usual ones entirely; the usual ones are already lower
    // case.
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
    // The whole header is scanned, not just up to the first match, so that a duplicate is caught.
    // For example, "Name,World,Profile" with no name given matches "name" and "world" and throws
    // ChooseColumn naming both.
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
    // Only a column the user named must exist; a missing usual column just leaves the role without
    // one.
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

// The first row with any cells, split at a separator: its cells once it
// has ended; nothing while it has not (unless the input has), or when the
// quoting does not hold with this separator.
struct FirstRow {
    enum class State { Ended, NotYet, Broken } state = State::NotYet;
    std::vector<std::string> cells;
};

FirstRow SplitFirstRow(std::string_view bytes, char delimiter, bool atEnd) {
    // Quoting is honoured for commas and semicolons only, as a TSV table has none.
    TableSplitter splitter(delimiter, delimiter != '\t');
    // Blank rows before the header are passed over; the first row with a filled cell is the
    // header.
    const auto ended = [&]() -> std::optional<FirstRow> {
        for (auto& row : splitter.TakeRows()) {
            if (!AllEmpty(row.cells)) return FirstRow{FirstRow::State::Ended, std::move(row.cells)};
        }
        return std::nullopt;
    };
    try {
        // The header is short: the bytes are split a little at a time until
        // its row has ended, not all of them.
        constexpr std::size_t kPiece = 512;
        // Returns as soon as a row has ended, so a large input is not split in full for every
        // separator tried.
        for (std::size_t at = 0; at < bytes.size(); at += kPiece) {
            splitter.Feed(bytes.substr(at, kPiece));
            if (auto row = ended()) return *row;
        }
        // At the end of the input, Finish closes a last row that has no line break, so it counts
        // as ended.
        if (atEnd) splitter.Finish();
    } catch (const InputError&) {
        // Broken quoting is told when the table itself is read.
        return {FirstRow::State::Broken, {}};
    }
    if (auto row = ended()) return *row;
    // The default state, NotYet: no filled row has ended yet.
    return {};
}

// What the separators a header was split at are called in a message.
std::string SeparatorWords(std::optional<char> given) {
    // No separator given or found: the message names all three.
    if (!given) return "split at commas, semicolons or tabs";
    if (*given == '\t') return "split at tabs";
    return std::string("split at '") + *given + "'";
}
}  // namespace

std::string_view SeparatorName(char separator) {
    switch (separator) {
        case ',':
            return "comma";
        case ';':
            return "semicolon";
        case '\t':
            return "tab";
        default:
            return "";
    }
}

WorldTableReader::WorldTableReader(std::optional<char> delimiter, ColumnNames columns, std::string inputName)
    : delimiter_(delimiter), names_(std::move(columns)), inputName_(std::move(inputName)) {
    // A tab known in advance needs no search, so the splitter exists from the start. A given comma
    // or semicolon still takes its splitter on the first Feed, where FindDelimiter skips the
    // search.
    if (delimiter_ == '\t') splitter_.emplace('\t', false);
}

WorldTableReader::WorldTableReader(WorkbookRows, ColumnNames columns, std::string inputName)
    : names_(std::move(columns)), inputName_(std::move(inputName)), workbook_(true) {}

void WorldTableReader::AddRow(std::uint64_t number, std::vector<std::string> cells) {
    given_.push_back({number, std::move(cells)});
}

WorldTableReader::~WorldTableReader() = default;

void WorldTableReader::Feed(std::string_view bytes) {
    // Once the separator is settled, bytes go straight to the splitter.
    if (splitter_) return splitter_->Feed(bytes);
    undecided_.append(bytes);
    FindDelimiter(false);
}

void WorldTableReader::Finish() {
    // A workbook's rows come through AddRow, with no bytes to end.
    if (workbook_) return;
    // With atEnd true, FindDelimiter never returns early, so splitter_ is set before its Finish is
    // called.
    if (!splitter_) FindDelimiter(true);
    splitter_->Finish();
}

// Waits for the header's row, then takes the separator that finds the
// profile column in it, quoted or not: a comma, else a semicolon, else a
// tab, else (for the message that follows) a comma.
void WorldTableReader::FindDelimiter(bool atEnd) {
    if (!delimiter_) {
        // A first row longer than any header is no header to choose by.
        constexpr std::size_t kLongestHeader = std::size_t{1} << 20;
        // Waiting stops at the end of the input, or once 1 MiB is buffered without a decision.
        const bool mayWait = !atEnd && undecided_.size() < kLongestHeader;
        for (const char separator : kTableSeparators) {
            const FirstRow row = SplitFirstRow(undecided_, separator, atEnd);
            // A separator that comes first must have its say before a later one.
            if (row.state == FirstRow::State::NotYet && mayWait) return;
            if (row.state == FirstRow::State::Ended && NamesProfileColumn(row.cells, names_.profile)) {
                delimiter_ = separator;
                break;
            }
        }
    }
    // When no separator found a profile column, delimiter_ stays empty and Delimiter() gives a
    // comma; ReadHeader then reports the missing profile column.
    splitter_.emplace(Delimiter(), Delimiter() != '\t');
    // The buffered bytes move to the splitter and undecided_ is left empty, so they are split only
    // once.
    const std::string bytes = std::exchange(undecided_, {});
    splitter_->Feed(bytes);
}

void WorldTableReader::ReadHeader(std::vector<std::string> cells) {
    header_ = std::move(cells);
    // Columns of an economy from an earlier run are cut from the header, so that none of them is
    // taken for a role column; economyCells_ makes ReadRow cut the rows to match.
    if (const auto economy = AppendedEconomyStart(header_)) {
        const bool problems = std::find(header_.begin() + static_cast<std::ptrdiff_t>(*economy), header_.end(),
                                        kProblemKey) != header_.end();
        notes_.push_back(InputProblem{
            .column = std::string(kDiceKey),
            .reason = "the columns " + Quoted(kDiceKey) + " to " + Quoted(kRecordFields.back().key) +
                      (problems ? " and " + Quoted(kProblemKey) : std::string()) +
                      " hold an economy written earlier; they are left out, and the economy rolled now takes "
                      "their place"});
        header_.resize(*economy);
        economyCells_ = true;
    }
    // Each lookup may throw; the name column is checked first, then profile, codes and starports.
    nameColumn_ = FindColumn(header_, ColumnRole::Name, names_.name, kUsualNames);
    profileColumn_ = FindColumn(header_, ColumnRole::Profile, names_.profile, kUsualProfiles);
    codesColumn_ = FindColumn(header_, ColumnRole::Codes, names_.codes, kUsualCodes);
    starportsColumn_ = FindColumn(header_, ColumnRole::Starports, names_.starports, kUsualStarports);
    if (!profileColumn_) {
        // A comma may only be the fallback rather than a separator that was found, so only a tab
        // or a semicolon is named alone in the message.
        const std::optional<char> tried = delimiter_ == '\t' || delimiter_ == ';' ? delimiter_ : std::nullopt;
        // A workbook's cells are never split, so its message says nothing of separators.
        const std::string split = workbook_ ? std::string() : " (its cells " + SeparatorWords(tried) + ")";
        throw InputError(HeaderProblem(
            ColumnRole::Profile, {},
            "the header has no profile column" + split + "; name the column that holds the seven digits \"profile\"",
            ProblemHint::NameProfileColumn));
    }
    // Set only once every column check has passed.
    headerRead_ = true;
}

ProfileValues WorldTableReader::ReadProfile(std::string_view cell, std::vector<InputProblem>& notes) const {
    const std::string_view column = header_[*profileColumn_];
    // A cell that does not parse may still be a number a spreadsheet made of a profile, which
    // AsSpreadsheetNumber tries to undo.
    const auto profile = ParseProfile(cell);
    if (profile) return *profile;
    const auto number = AsSpreadsheetNumber(cell);
    if (!number) RequiredIn(profile, column, cell);
    const bool zeros = number->change == SpreadsheetNumber::Change::DroppedLeadingZeros;
    const std::string what = zeros ? "a spreadsheet took the profile for a number and dropped its leading zeros"
                                   : "a spreadsheet took the E of the profile for an exponent and wrote it back as "
                                     "a number";
    const std::string mend = "formatting the column as text keeps profiles as they are written";
    // Exactly one profile gives this number back: it is read as that profile, with a note. No
    // candidate, or several, makes the cell an error.
    if (number->profiles.size() == 1) {
        const std::string& restored = number->profiles.front();
        notes.push_back({.column = std::string(column),
                         .value = std::string(cell),
                         .reason = Quoted(cell) + " was read as the profile " + restored + ": " + what + "; " + mend});
        return *ParseProfile(restored);
    }
    std::string reason = "profile " + Quoted(cell) + " is a number: " + what;
    // Up to four candidates are listed. With more, only the likely one is named and the rest are
    // counted: 6 candidates read "5 other profiles".
    constexpr std::size_t kMostListed = 4;
    if (number->profiles.empty()) {
        reason += ", and no profile gives this number back";
    } else if (number->profiles.size() <= kMostListed) {
        reason += ", and it could have been any of";
        for (const auto& candidate : number->profiles) reason += " " + candidate;
    } else {
        const std::size_t others = number->profiles.size() - 1;
        reason += "; most likely it was " + number->likely + ", but " + std::to_string(others) +
                  " other profiles give " + std::string(cell) + " too";
    }
    throw InputError(InputProblem{.column = std::string(column),
                                  .value = std::string(cell),
                                  .reason = reason + "; " + mend + ", then enter the profile again"});
}

bool WorldTableReader::ReadRow(std::vector<std::string>& cells, std::vector<InputProblem>& notes, InputWorld& input,
                               bool& starportNone) const {
    // Checked again after the economy cells are cut, so a row that held only an old economy holds
    // nothing.
    if (AllEmpty(cells)) return false;
    // An economy written earlier, left out with its columns.
    if (economyCells_ && cells.size() > header_.size()) cells.resize(header_.size());
    if (AllEmpty(cells)) return false;
    // Spreadsheets often end a row with empty cells the header does not have.
    while (cells.size() > header_.size() && cells.back().empty()) cells.pop_back();
    if (cells.size() > header_.size()) {
        std::string reason = "the row has " + std::to_string(cells.size()) + " cells, but the header names " +
                             std::to_string(header_.size()) + " columns";
        // The quoting hint fits only CSV, as TSV and workbook cells are never split at a
        // character.
        if (delimiter_ != '\t' && !workbook_) {
            reason += std::string("; a cell that holds '") + Delimiter() + "' must be quoted";
        }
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
    // The first field that fails throws, so a row reports one problem, the profile's before the
    // others.
    input.world.profile = ReadProfile(cell(profileColumn_), notes);
    input.world.codes = RequiredIn(ParseTradeCodes(codes), header(codesColumn_), codes);
    input.world.starports =
        RequiredIn(ParseFileStarports(starports, starportNone), header(starportsColumn_), starports);
    if (!name.empty()) input.name = CheckedWorldName(name, header(nameColumn_));
    // cells is moved away only here, at the end, so after any throw above the caller still holds
    // the row's cells for its problem.
    input.cells = std::move(cells);
    return true;
}

std::string WorldTableReader::UsableName(const std::vector<std::string>& cells) const {
    // Bounds-checked, since a row that has too many cells throws before it is padded or cut to the
    // header's width.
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
    // A CSV table whose separator is not settled yet has no rows split.
    if (!splitter_ && !workbook_) return;
    auto rows = workbook_ ? std::exchange(given_, {}) : splitter_->TakeRows();
    taken.reserve(taken.size() + rows.size());
    for (auto& [row, cells] : rows) {
        if (!headerRead_) {
            // Blank rows before the header are skipped; the first filled row is the header, and
            // its own errors are rethrown with its row number.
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
        bool starportNone = false;
        // The row is read straight into its place in taken and removed again if it holds nothing,
        // rather than being moved there afterwards.
        if (!ReadCellsInto(row, std::move(cells), taken.emplace_back(), starportNone)) {
            taken.pop_back();
            continue;
        }
        // Only rows that became worlds count. The post-increment is zero only on the first such
        // row, whose number and trimmed value the note quotes.
        if (starportNone && taken.back().World() && starportsReadAsNone_++ == 0) {
            firstStarportNone_ = row;
            firstStarportValue_ = std::string(TrimBlanks(taken.back().World()->cells[*starportsColumn_]));
        }
    }
}

std::vector<InputProblem> WorldTableReader::TakeNotes() {
    if (starportsReadAsNone_ > 0) {
        // Three E/X rows give the first row's value and "and 2 more rows".
        const std::uint64_t others = starportsReadAsNone_ - 1;
        notes_.push_back(InputProblem{
            .column = header_[*starportsColumn_],
            .value = firstStarportValue_,
            .reason = "starports E and X are read as no starport among A-D, as a world with no starport box "
                      "ticked (" +
                      Quoted(firstStarportValue_) + " in row " + std::to_string(firstStarportNone_) +
                      (others == 0 ? std::string()
                                   : ", and " + std::to_string(others) + (others == 1 ? " more row" : " more rows")) +
                      ")"});
        // Reset so a later call does not repeat the note.
        starportsReadAsNone_ = 0;
    }
    return std::exchange(notes_, {});
}

std::optional<InputRow> WorldTableReader::ReadCells(std::uint64_t number, std::vector<std::string> cells) const {
    InputRow row;
    bool starportNone = false;
    // The E/X flag is dropped, so a row read again here adds nothing to the table's starport note.
    if (!ReadCellsInto(number, std::move(cells), row, starportNone)) return std::nullopt;
    return row;
}

bool WorldTableReader::ReadCellsInto(std::uint64_t number, std::vector<std::string> cells, InputRow& row,
                                     bool& starportNone) const {
    row.number = number;
    std::vector<InputProblem> notes;
    try {
        // The world is built in place; a throw replaces it with the problem.
        InputWorld& world = row.content.emplace<InputWorld>();
        if (!ReadRow(cells, notes, world, starportNone)) return false;
        // Each note is marked with its row and its world's name, which ReadRow has filled by now.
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
        // cells is still this function's own copy, which ReadRow leaves in place when it throws,
        // so the problem carries the row's cells and the name found in them.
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
