/*
 * Reads where each world of a table stands on a sector map and checks those places.
 * FindPlaceColumn picks the place column from the header. ReadPlace turns one cell into a HexPlace
 * or a problem. ReadPlaces runs ReadPlace over every row, keeps one slot per row, and then groups
 * the good places by hex to report hexes that hold more than one world. Text, InFirstSubsector and
 * SubsectorLetter work on a place once it has been read.
 */
#include "batch/HexPlace.h"

#include "generator/MessageText.h"
#include "generator/World.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>

namespace kolvane {
namespace {

// The headers a place column goes by unless the user names one.
constexpr std::array<std::string_view, 4> kUsualPlaceHeaders = {"hex", "location", "loc", "position"};

// Blanks are trimmed before the bytes are lower-cased, so " HEX " in a header matches "hex".
std::string Lowered(std::string_view text) {
    std::string lowered(TrimBlanks(text));
    for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lowered;
}

// Empty text counts as not all digits, so it can never pass as a place.
bool AllDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

InputProblem PlaceProblem(std::string_view column, std::string_view value, std::string reason) {
    return {.place = InputProblem::Place::Row,
            .column = std::string(column),
            .value = std::string(value),
            .reason = std::move(reason)};
}

// "'Ebbstone' (row 20)", or "row 32" for a world without a name.
std::string WorldAndRow(const PlaceRow& row) {
    const std::string at = "row " + std::to_string(row.number);
    return row.name.empty() ? at : Quoted(row.name) + " (" + at + ")";
}

}  // namespace

// Each part is padded to two digits: column 3, row 4 gives "0304", and column 32, row 40 gives
// "3240".
std::string HexPlace::Text() const {
    const auto two = [](int value) { return std::string(value < 10 ? "0" : "") + std::to_string(value); };
    return two(column) + two(row);
}

bool InFirstSubsector(const HexPlace& place) {
    return place.column <= kSubsectorColumns && place.row <= kSubsectorRows;
}

// For column 17, row 25: across is 16 / 8 = 2, down is 24 / 10 = 2, and the letter is 'A' + 2 * 4
// + 2 = 'K'. The 4 is the number of subsectors across a sector.
char SubsectorLetter(const HexPlace& place) {
    const int across = (place.column - 1) / kSubsectorColumns;
    const int down = (place.row - 1) / kSubsectorRows;
    return static_cast<char>('A' + down * (kSectorColumns / kSubsectorColumns) + across);
}

PlaceColumn FindPlaceColumn(TableHeader header, std::string_view given) {
    const std::string wanted = Lowered(given);
    // A named column is matched alone; only when no name is given do the usual headers count.
    const auto matches = [&](const std::string& cell) {
        const std::string lowered = Lowered(cell);
        if (!wanted.empty()) return lowered == wanted;
        return std::find(kUsualPlaceHeaders.begin(), kUsualPlaceHeaders.end(), lowered) != kUsualPlaceHeaders.end();
    };
    PlaceColumn found;
    for (std::size_t i = 0; i < header.size(); ++i) {
        if (!matches(header[i])) continue;
        // At a second match the index is cleared and the search stops, so the caller gets no
        // column, only the problem. Any third match is never looked at.
        if (found.index) {
            found.problem = InputProblem{.column = header[i],
                                         .reason = "the header has two place columns, " + Quoted(header[*found.index]) +
                                                   " and " + Quoted(header[i]),
                                         .hint = ProblemHint::ChooseColumn};
            found.index.reset();
            return found;
        }
        found.index = i;
    }
    // With no name given and no usual header present, the result holds neither an index nor a
    // problem.
    if (!found.index && !wanted.empty()) {
        found.problem = InputProblem{.column = std::string(given),
                                     .reason = "the header has no column " + Quoted(given),
                                     .hint = ProblemHint::ColumnNotFound};
    }
    return found;
}

std::variant<HexPlace, InputProblem> ReadPlace(std::string_view cell, std::string_view column) {
    const std::string_view text = TrimBlanks(cell);
    if (text.empty()) return PlaceProblem(column, text, "the world has no place in column " + Quoted(column));
    // A spreadsheet that took "0304" for a number wrote it back as 304.
    const std::string digits = text.size() == 3 && AllDigits(text) ? "0" + std::string(text) : std::string(text);
    // This check also catches signs, spaces inside the value and longer numbers. "12345" stays
    // five characters and fails here.
    if (digits.size() != 4 || !AllDigits(digits)) {
        return PlaceProblem(column, text,
                            "place " + Quoted(text) + " is not four digits, the column then the row (e.g. 0304)");
    }
    // Both halves are known to be two digits, so stoi cannot fail. "0000" reads as column 0 and is
    // refused just below.
    const HexPlace place{std::stoi(digits.substr(0, 2)), std::stoi(digits.substr(2, 2))};
    if (place.column < 1 || place.column > kSectorColumns) {
        return PlaceProblem(column, text,
                            "place " + Quoted(text) + " has column " + std::to_string(place.column) +
                                ", and a sector's columns are 01-" + std::to_string(kSectorColumns));
    }
    if (place.row < 1 || place.row > kSectorRows) {
        return PlaceProblem(column, text,
                            "place " + Quoted(text) + " has row " + std::to_string(place.row) +
                                ", and a sector's rows are 01-" + std::to_string(kSectorRows));
    }
    return place;
}

TablePlaces ReadPlaces(const std::vector<PlaceRow>& rows, std::string_view column) {
    TablePlaces result;
    result.places.reserve(rows.size());
    // The map orders hexes by column and then row, so shared-hex problems come out in hex order.
    // Each hex's rows stay in input order.
    std::map<HexPlace, std::vector<std::size_t>> byHex;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        auto read = ReadPlace(rows[i].cell, column);
        if (auto* problem = std::get_if<InputProblem>(&read)) {
            problem->number = rows[i].number;
            problem->worldName = std::string(rows[i].name);
            result.problems.push_back(std::move(*problem));
            // The empty slot keeps places aligned with rows, one entry per row.
            result.places.emplace_back();
            continue;
        }
        const HexPlace place = std::get<HexPlace>(read);
        result.places.emplace_back(place);
        byHex[place].push_back(i);
    }
    for (const auto& [place, held] : byHex) {
        if (held.size() < 2) continue;
        std::string worlds;
        for (std::size_t k = 0; k < held.size(); ++k) {
            // The separators give "A and B" for two worlds and "A, B and C" for three.
            worlds += (k == 0 ? "" : k + 1 == held.size() ? " and " : ", ") + WorldAndRow(rows[held[k]]);
        }
        // The shared problem is filed under the row of the last world found in that hex.
        const PlaceRow& last = rows[held.back()];
        result.shared.push_back(
            {.place = InputProblem::Place::Row,
             .number = last.number,
             .column = std::string(column),
             .value = place.Text(),
             .reason = "hex " + place.Text() + " holds " + std::to_string(held.size()) + " worlds: " + worlds});
    }
    return result;
}

}  // namespace kolvane
