/*
 * Tests how a hex's four-digit place is read from a table's cells, how the column that holds
 * places is found among the headers, and how places are gathered over a whole table with its
 * problems. ReadPlace reads one cell, FindPlaceColumn picks the column, and ReadPlaces applies the
 * reading to each row and also reports hexes that several worlds share. Subsector letters are
 * checked last, from a place's column and row.
 */
#include "batch/HexPlace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kolvane {
namespace {

// "0810" splits as column 08 and row 10; "304", as a spreadsheet leaves 0304, reads as column 3
// and row 4, and Text pads every place back to four digits.
TEST(ReadPlaceTest, ReadsFourDigitsAsColumnThenRow) {
    const struct {
        std::string_view cell;
        HexPlace expected;
    } cases[] = {
        {"0101", {1, 1}},    {"0810", {8, 10}}, {"3240", {32, 40}},
        {" 1705 ", {17, 5}}, {"304", {3, 4}},  // a spreadsheet's number for 0304
    };
    for (const auto& c : cases) {
        const auto read = ReadPlace(c.cell, "Hex");
        ASSERT_TRUE(std::holds_alternative<HexPlace>(read)) << c.cell;
        EXPECT_EQ(std::get<HexPlace>(read), c.expected) << c.cell;
        EXPECT_EQ(std::get<HexPlace>(read).Text().size(), 4U);
    }
    EXPECT_EQ((HexPlace{3, 4}.Text()), "0304");
    EXPECT_EQ((HexPlace{32, 40}.Text()), "3240");
}

// The cases bound columns to 1-32 and rows to 1-40: "3301" and "0141" fail on range, while "03O4"
// with a letter O fails as not digits, and each problem keeps the trimmed cell as its value.
TEST(ReadPlaceTest, ABadOrMissingPlaceIsAProblemNamingColumnAndValue) {
    const struct {
        std::string_view cell;
        std::string_view reasonHolds;
    } cases[] = {
        {"", "no place"},
        {"   ", "no place"},
        {"12345", "not four digits"},
        {"03O4", "not four digits"},
        {"0a01", "not four digits"},
        {"0001", "column 0"},
        {"3301", "column 33"},
        {"0100", "row 0"},
        {"0141", "row 41"},
        {"-101", "not four digits"},
    };
    for (const auto& c : cases) {
        const auto read = ReadPlace(c.cell, "Location");
        ASSERT_TRUE(std::holds_alternative<InputProblem>(read)) << "'" << c.cell << "'";
        const InputProblem& problem = std::get<InputProblem>(read);
        EXPECT_EQ(problem.column, "Location");
        EXPECT_EQ(problem.place, InputProblem::Place::Row);
        EXPECT_NE(problem.reason.find(c.reasonHolds), std::string::npos) << problem.reason;
        EXPECT_EQ(problem.value, std::string(TrimBlanks(c.cell)));
    }
}

// Headers match trimmed and in any case, and a named column replaces the usual names instead of
// adding to them. Two usual names are a problem rather than a guess, and no place column at all is
// no problem.
TEST(FindPlaceColumnTest, FindsTheUsualHeadersWithoutRegardToCaseOrTheOneNamed) {
    const struct {
        std::vector<std::string> header;
        std::string_view given;
        std::optional<std::size_t> index;
        bool problem;
    } cases[] = {
        {{"Hex", "Name", "Profile"}, "", 0, false},
        {{"Name", "LOCATION", "Profile"}, "", 1, false},
        {{"Name", "Profile", " loc "}, "", 2, false},
        {{"Name", "Profile", "Position"}, "", 2, false},
        {{"Name", "Profile", "Notes"}, "", std::nullopt, false},   // no map, and nothing wrong
        {{"Hex", "Name", "Location"}, "", std::nullopt, true},     // which one?
        {{"Hex", "Name", "Place"}, "place", 2, false},             // named: the usual ones don't count
        {{"Hex", "Name", "Profile"}, "Cell", std::nullopt, true},  // named, and not there
    };
    for (const auto& c : cases) {
        const PlaceColumn found = FindPlaceColumn(c.header, c.given);
        EXPECT_EQ(found.index, c.index) << c.header[0] << " " << c.given;
        EXPECT_EQ(found.problem.has_value(), c.problem) << c.header[0] << " " << c.given;
    }
    const PlaceColumn two = FindPlaceColumn(std::vector<std::string>{"Hex", "Name", "Location"}, "");
    // The problem asks the user to choose, naming both headers in their order.
    EXPECT_EQ(two.problem->hint, ProblemHint::ChooseColumn);
    EXPECT_NE(two.problem->reason.find("'Hex' and 'Location'"), std::string::npos) << two.problem->reason;
}

TEST(ReadPlacesTest, NamesEveryRowWithoutAPlaceAndBothWorldsOfASharedHex) {
    const std::vector<PlaceRow> rows = {
        {2, "Orrin", "0108"}, {3, "Eskel", "0109"}, {5, "", "0109"},    {6, "Helm", ""},
        {7, "Rusk", "9999"},  {8, "Sable", "0303"}, {9, "Isk", "0109"},
    };
    // Places keep one slot per row, in order. A missing or unreadable hex empties the slot and
    // adds a problem with that row's number, but a row with no name is no problem in itself.
    const TablePlaces read = ReadPlaces(rows, "Hex");
    ASSERT_EQ(read.places.size(), rows.size());
    EXPECT_EQ(read.places[0], (HexPlace{1, 8}));
    EXPECT_EQ(read.places[2], (HexPlace{1, 9}));
    EXPECT_FALSE(read.places[3]);
    EXPECT_FALSE(read.places[4]);
    EXPECT_EQ(read.places[5], (HexPlace{3, 3}));

    ASSERT_EQ(read.problems.size(), 2U);
    EXPECT_EQ(read.problems[0].number, 6U);
    EXPECT_EQ(read.problems[0].worldName, "Helm");
    EXPECT_EQ(read.problems[1].number, 7U);
    EXPECT_EQ(read.problems[1].value, "9999");
    EXPECT_EQ(read.problems[1].column, "Hex");

    // A hex held by three rows gives a single problem that lists them all, with an unnamed world
    // named by its row alone.
    ASSERT_EQ(read.shared.size(), 1U);
    const InputProblem& shared = read.shared[0];
    EXPECT_EQ(shared.value, "0109");
    EXPECT_EQ(shared.reason, "hex 0109 holds 3 worlds: 'Eskel' (row 3), row 5 and 'Isk' (row 9)");
}

// Subsectors are 8 columns by 10 rows, lettered four across: column 9 starts B, row 11 starts E,
// and 32,40 falls in the sixteenth, P.
TEST(SubsectorTest, LettersRunAcrossThenDown) {
    EXPECT_EQ(SubsectorLetter({1, 1}), 'A');
    EXPECT_EQ(SubsectorLetter({8, 10}), 'A');
    EXPECT_EQ(SubsectorLetter({9, 1}), 'B');
    EXPECT_EQ(SubsectorLetter({32, 10}), 'D');
    EXPECT_EQ(SubsectorLetter({1, 11}), 'E');
    EXPECT_EQ(SubsectorLetter({32, 40}), 'P');
    EXPECT_TRUE(InFirstSubsector({8, 10}));
    EXPECT_FALSE(InFirstSubsector({9, 10}));
    EXPECT_FALSE(InFirstSubsector({8, 11}));
}

}  // namespace
}  // namespace kolvane
