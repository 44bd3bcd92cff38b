#include "batch/WorldTable.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

namespace kolvane {
namespace {

struct Table {
    std::vector<std::string> header;
    std::vector<InputWorld> worlds;
    std::vector<InputProblem> problems;
};

// Reads a whole table, fed in pieces of the given size so that cells and
// rows straddle the pieces.
Table Read(const std::string& bytes, char delimiter = ',', ColumnNames names = {}, std::size_t piece = 7) {
    WorldTableReader reader(delimiter, std::move(names), "worlds.csv");
    Table table;
    const auto take = [&] {
        for (auto& row : reader.TakeRows()) {
            if (auto* world = std::get_if<InputWorld>(&row.content)) {
                table.worlds.push_back(std::move(*world));
            } else {
                table.problems.push_back(std::move(std::get<InputProblem>(row.content)));
            }
        }
    };
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
        reader.Feed(std::string_view(bytes).substr(at, piece));
        take();
    }
    reader.Finish();
    take();
    table.header = reader.Header();
    return table;
}

std::string Described(const InputProblem& problem) {
    if (problem.place != InputProblem::Place::Row) return problem.reason;
    return "worlds.csv row " + std::to_string(problem.number) + ": " + problem.reason;
}

// What stops the table, or its first bad row, as "worlds.csv row N: reason".
std::string Rejection(const std::string& bytes, ColumnNames names = {}) {
    try {
        const Table table = Read(bytes, ',', std::move(names));
        return table.problems.empty() ? "accepted" : Described(table.problems.front());
    } catch (const InputError& error) {
        return Described(error.Problem());
    }
}

TEST(WorldTableReader, FindsTheColumnsByTheirHeadersAndKeepsEveryCell) {
    const std::string csv =
        "Hex,World,Profile,Trade Codes,Starport,Notes\r\n"
        "0101,\"Smith, J\",766A500,\"Ag,Ri\",A,\"said \"\"hi\"\"\"\r\n"
        "0102,,8A7C934,,\"B,D\",\" padded \"\r\n"
        "0103,Bolt,0000000,-,-,\"two\r\nlines\"\r\n";
    for (const std::size_t piece : {std::size_t{1}, std::size_t{7}, csv.size()}) {
        const Table table = Read(csv, ',', {}, piece);
        EXPECT_EQ(table.header,
                  (std::vector<std::string>{"Hex", "World", "Profile", "Trade Codes", "Starport", "Notes"}));
        ASSERT_EQ(table.worlds.size(), 3u);
        const InputWorld& smith = table.worlds[0];
        EXPECT_EQ(smith.name, "Smith, J");
        EXPECT_EQ(ProfileText(smith.world.profile), "766A500");
        EXPECT_EQ(TradeCodesText(smith.world.codes), "Ag,Ri");
        EXPECT_EQ(StarportsText(smith.world.starports), "A");
        EXPECT_EQ(smith.cells, (std::vector<std::string>{"0101", "Smith, J", "766A500", "Ag,Ri", "A", "said \"hi\""}));
        EXPECT_EQ(table.worlds[1].name, "") << "an empty name cell: a world without a name";
        EXPECT_EQ(StarportsText(table.worlds[1].world.starports), "B,D");
        EXPECT_EQ(table.worlds[1].cells[5], " padded ");
        EXPECT_EQ(table.worlds[2].cells[5], "two\r\nlines");
        EXPECT_TRUE(table.worlds[2].world.codes.Empty());
    }
}

TEST(WorldTableReader, MatchesHeadersWithoutCaseAndTakesNamedColumns) {
    EXPECT_EQ(Read("  PROFILE ,NAME,codes,STARPORTS\n766A500,Regina,In,A\n").worlds.at(0).name, "Regina");
    EXPECT_EQ(Read("name,profile,tradecodes\nRegina,766A500,In\n").worlds.at(0).world.codes,
              TradeCodeSet({TradeCode::In}));
    const Table table = Read("UPP,World Name,Remarks,Port,Name\n766A500,Regina,Ri,C,ignored\n", ',',
                             {"World Name", "upp", "Remarks", "Port"});
    ASSERT_EQ(table.worlds.size(), 1u);
    EXPECT_EQ(table.worlds[0].name, "Regina");
    EXPECT_EQ(TradeCodesText(table.worlds[0].world.codes), "Ri");
    EXPECT_EQ(StarportsText(table.worlds[0].world.starports), "C");
}

TEST(WorldTableReader, ReadsTabSeparatedTablesWithoutQuoting) {
    // A quote is a character like any other: one that opens a cell swallows
    // no rows, and the cell comes back as it was.
    const Table table = Read(
        "name\tprofile\tnotes\r\n"
        "Regina\t766A500\t\"Capital\" of the sector\r\n"
        "Efate\t8A7C934\t\"unclosed\n"
        "\n"
        "Ruie\t0000000\t5\" guns, \"big\"",
        '\t');
    ASSERT_EQ(table.worlds.size(), 3u);
    EXPECT_EQ(table.worlds[0].cells[2], "\"Capital\" of the sector");
    EXPECT_EQ(table.worlds[1].cells[2], "\"unclosed");
    EXPECT_EQ(table.worlds[2].name, "Ruie");
    EXPECT_EQ(table.worlds[2].cells[2], "5\" guns, \"big\"");
}

TEST(WorldTableReader, SkipsEmptyRowsFillsShortOnesAndDropsTrailingEmptyCells) {
    const Table table = Read("\n\nprofile,name,notes\n\n766A500\n,,\n8A7C934, Regina 1910 ,,,\n");
    ASSERT_EQ(table.worlds.size(), 2u);
    EXPECT_EQ(table.worlds[0].cells, (std::vector<std::string>{"766A500", "", ""}));
    // The name loses the blanks around it, as on a line; the cell keeps them.
    EXPECT_EQ(table.worlds[1].name, "Regina 1910");
    EXPECT_EQ(table.worlds[1].cells, (std::vector<std::string>{"8A7C934", " Regina 1910 ", ""}));
}

TEST(WorldTableReader, GivesEveryRowsWorldOrProblemInTableOrder) {
    const Table table = Read(
        "Name,Profile,Codes\n"
        "Regina,766A500,Ag\n"
        "Efate,766A50,\n"
        "Bolt,0000000,Xx\n"
        ",766A500,Zz\n"
        "Ruie,8A7C934,\n");
    ASSERT_EQ(table.worlds.size(), 2u);
    EXPECT_EQ(table.worlds[0].name, "Regina");
    EXPECT_EQ(table.worlds[1].name, "Ruie");
    ASSERT_EQ(table.problems.size(), 3u);
    const auto expect = [](const InputProblem& problem, std::uint64_t row, const char* column, const char* value,
                           const char* name) {
        EXPECT_EQ(problem.place, InputProblem::Place::Row);
        EXPECT_EQ(problem.number, row);
        EXPECT_EQ(problem.column, column);
        EXPECT_EQ(problem.value, value);
        EXPECT_EQ(problem.worldName, name);
        EXPECT_NE(problem.reason.find(std::string("'") + value + "'"), std::string::npos) << problem.reason;
    };
    expect(table.problems[0], 3, "Profile", "766A50", "Efate");
    expect(table.problems[1], 4, "Codes", "Xx", "Bolt");
    expect(table.problems[2], 5, "Codes", "Zz", "");
    EXPECT_EQ(table.problems[1].cells, (std::vector<std::string>{"Bolt", "0000000", "Xx"}));
}

TEST(WorldTableReader, NamesTheRowAndTheReasonOfWhatItCannotRead) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"name,world\nRegina,Efate\n", "worlds.csv row 1: the header has two name columns, 'name' and 'world'"},
        {"name,codes\nRegina,Ag\n", "worlds.csv row 1: the header has no profile column"},
        {"profile\n766A500\n766A50\n", "worlds.csv row 3: profile '766A50' has 6 characters"},
        {"profile,codes\n766A500,\"Ag Ri\"\n", "worlds.csv row 2: unknown trade code 'Ag Ri'"},
        {"profile,starport\n766A500,E\n", "worlds.csv row 2: unknown starport class 'E'"},
        {"profile,name\n766A500,\"a\nb\"\n", "worlds.csv row 2: name 'a?b' holds a control character"},
        {"profile\n766A500,extra\n", "worlds.csv row 2: 2 cells, but the header has 1"},
        {"profile,name\n766A500,\"Reg\xC2\x9Bina\"\n", "worlds.csv row 2: name 'Reg?ina' holds a control character"},
        {"profile\n\"766A500\n", "is not well-formed CSV"},
        {"profile,name\n766A500,\"Re\"gina\n", "is not well-formed CSV"},
    };
    for (const auto& [bytes, message] : cases) {
        const std::string got = Rejection(bytes);
        EXPECT_NE(got.find(message), std::string::npos) << bytes << "\n" << got;
    }
    EXPECT_NE(Rejection("Profile\n766A500\n", {"", "UPP", "", ""}).find("the header has no column 'UPP'"),
              std::string::npos);
}

}  // namespace
}  // namespace kolvane
