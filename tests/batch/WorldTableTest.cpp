/*
 * Tests WorldTableReader, which reads a CSV or tab-separated table fed in pieces. It finds the
 * name, profile, trade code and starport columns by header or by the ColumnNames given, and
 * returns each row as either an InputWorld or an InputProblem. Read and ReadFinding feed the bytes
 * in small pieces, so cells, quotes and row breaks straddle pieces, then collect worlds and
 * problems apart. Rejection turns the first problem, or an InputError thrown for the whole table,
 * into the 'worlds.csv row N: reason' text the checks match.
 */
#include "batch/WorldTable.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

namespace kolvane {
namespace {

// Worlds and problems are kept in separate lists, so their order relative to each other is lost.
// Tests that need order check the problems' row numbers instead.
struct Table {
    std::vector<std::string> header;
    std::vector<InputWorld> worlds;
    std::vector<InputProblem> problems;
};

// Reads a whole table, fed in pieces of the given size so that cells and
// rows straddle the pieces.
Table Read(const std::string& bytes, char delimiter = ',', ColumnNames names = {}, std::size_t piece = 7) {
    // The header is taken after Finish, once every piece has been read.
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
    // Only problems placed on a row get the file and row prefix. Any other problem is returned as
    // its bare reason.
    if (problem.place != InputProblem::Place::Row) return problem.reason;
    return "worlds.csv row " + std::to_string(problem.number) + ": " + problem.reason;
}

// What stops the table, or its first bad row, as "worlds.csv row N: reason".
std::string Rejection(const std::string& bytes, ColumnNames names = {}) {
    // Header faults throw InputError, while bad rows come back as problems. Both end up as one
    // text here, and a table with no problem gives 'accepted'.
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
    // Piece sizes of 1, 7 and the whole table must all give the same result.
    for (const std::size_t piece : {std::size_t{1}, std::size_t{7}, csv.size()}) {
        const Table table = Read(csv, ',', {}, piece);
        EXPECT_EQ(table.header,
                  (std::vector<std::string>{"Hex", "World", "Profile", "Trade Codes", "Starport", "Notes"}));
        ASSERT_EQ(table.worlds.size(), 3u);
        // The first row shows quoting: the name and codes hold commas inside quotes, and doubled
        // quotes in Notes come back as single ones. The 'World' header is taken as the name
        // column.
        const InputWorld& smith = table.worlds[0];
        EXPECT_EQ(smith.name, "Smith, J");
        EXPECT_EQ(ProfileText(smith.world.profile), "766A500");
        EXPECT_EQ(TradeCodesText(smith.world.codes), "Ag,Ri");
        EXPECT_EQ(StarportsText(smith.world.starports), "A");
        EXPECT_EQ(smith.cells, (std::vector<std::string>{"0101", "Smith, J", "766A500", "Ag,Ri", "A", "said \"hi\""}));
        EXPECT_EQ(table.worlds[1].name, "") << "an empty name cell: a world without a name";
        EXPECT_EQ(StarportsText(table.worlds[1].world.starports), "B,D");
        EXPECT_EQ(table.worlds[1].cells[5], " padded ");
        // A CR LF inside a quoted cell stays in the cell and does not end the row.
        EXPECT_EQ(table.worlds[2].cells[5], "two\r\nlines");
        // A '-' in the codes column stands for no trade codes.
        EXPECT_TRUE(table.worlds[2].world.codes.Empty());
    }
}

TEST(WorldTableReader, MatchesHeadersWithoutCaseAndTakesNamedColumns) {
    // Headers match with blanks trimmed and case ignored. 'codes', 'tradecodes' and 'STARPORTS'
    // are all accepted names.
    EXPECT_EQ(Read("  PROFILE ,NAME,codes,STARPORTS\n766A500,Regina,In,A\n").worlds.at(0).name, "Regina");
    EXPECT_EQ(Read("name,profile,tradecodes\nRegina,766A500,In\n").worlds.at(0).world.codes,
              TradeCodeSet({TradeCode::In}));
    // ColumnNames lists name, profile, codes and starports in that order. A given name matches
    // without case, so 'upp' finds 'UPP', and the header's own 'Name' column is then ignored.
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
    // The blank line after the unclosed quote is a skipped row, not part of a cell, so three
    // worlds come out.
    ASSERT_EQ(table.worlds.size(), 3u);
    EXPECT_EQ(table.worlds[0].cells[2], "\"Capital\" of the sector");
    EXPECT_EQ(table.worlds[1].cells[2], "\"unclosed");
    EXPECT_EQ(table.worlds[2].name, "Ruie");
    EXPECT_EQ(table.worlds[2].cells[2], "5\" guns, \"big\"");
}

TEST(WorldTableReader, SkipsEmptyRowsFillsShortOnesAndDropsTrailingEmptyCells) {
    // Blank rows before the header and between rows are skipped, and ',,' holds only empty cells,
    // so it counts as blank too. '766A500' alone is padded to the header's three cells. '8A7C934,
    // Regina 1910 ,,,' has its two trailing empty cells past the header dropped.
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
    // Every row problem carries the row number, the header of the failing column, the cell's value
    // and the row's world name, and its reason quotes the value.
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
    // The world name is empty here because the name cell was empty.
    expect(table.problems[2], 5, "Codes", "Zz", "");
    // The problem keeps the row's cells as they were.
    EXPECT_EQ(table.problems[1].cells, (std::vector<std::string>{"Bolt", "0000000", "Xx"}));
}

TEST(WorldTableReader, NamesTheRowAndTheReasonOfWhatItCannotRead) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"name,world\nRegina,Efate\n", "worlds.csv row 1: the header has two name columns, 'name' and 'world'"},
        {"name,codes\nRegina,Ag\n",
         "worlds.csv row 1: the header has no profile column (its cells split at commas, semicolons or tabs)"},
        {"profile\n766A500\n766A50\n", "worlds.csv row 3: profile '766A50' has 6 characters"},
        {"profile,codes\n766A500,\"Ag Rx\"\n", "worlds.csv row 2: unknown trade code 'Rx'"},
        {"profile,starport\n766A500,E;Q\n", "worlds.csv row 2: unknown starport class 'Q'"},
        {"profile,name\n766A500,\"a\nb\"\n", "worlds.csv row 2: name 'a?b' holds a control character"},
        {"profile\n766A500,extra\n",
         "worlds.csv row 2: the row has 2 cells, but the header names 1 columns; a cell that holds ',' must be quoted"},
        {"profile,name\n766A500,\"Reg\xC2\x9Bina\"\n", "worlds.csv row 2: name 'Reg?ina' holds a control character"},
        {"profile\n\n766A500\n\"766A500\n",
         "worlds.csv row 4: a quoted cell is never closed: the quote that opens it has no closing quote before the "
         "end of the table"},
        {"profile,name\r\n766A500,Re\"gina\r\n",
         "worlds.csv row 2: a stray quote inside a cell; a cell that holds a "
         "quote must be quoted whole, with its quotes doubled"},
        {"profile,name\n766A500,\"Re\"gina\n",
         "worlds.csv row 2: text after the closing quote of a quoted cell; a "
         "quoted cell ends with its quote, followed by ',' or the end of the row"},
    };
    for (const auto& [bytes, message] : cases) {
        const std::string got = Rejection(bytes);
        EXPECT_NE(got.find(message), std::string::npos) << bytes << "\n" << got;
    }
    // A profile column named through ColumnNames that the header lacks is named in the failure.
    EXPECT_NE(Rejection("Profile\n766A500\n", {"", "UPP", "", ""}).find("the header has no column 'UPP'"),
              std::string::npos);
}

// Rows are numbered as a spreadsheet shows them: the header's row is row 1
// (after any blank rows above it), every blank row counts, a CR LF ends one
// row and a line break inside a quoted cell none.
TEST(WorldTableReader, NumbersRowsAsASpreadsheetShowsThem) {
    // Traced: the leading blank is row 1, the header row 2, Regina row 3, and two blanks rows 4
    // and 5. The quoted 'Two Lines' row is 6 even though it spans a break. Then come ',,' as row
    // 7, Bolt as row 8 after a bare LF, a blank as row 9 and Ruie as row 10. Only Regina is a
    // world; rows 6, 8 and 10 hold bad profiles.
    const std::string csv =
        "\r\n"
        "Name,Profile\r\n"
        "Regina,766A500\r\n"
        "\r\n"
        "\r\n"
        "\"Two\r\nLines\",76\r\n"
        ",,\r\n"
        "Bolt,766A50\n"
        "\n"
        "Ruie,8A7C9\r";
    for (const std::size_t piece : {std::size_t{1}, std::size_t{3}, csv.size()}) {
        const Table table = Read(csv, ',', {}, piece);
        ASSERT_EQ(table.worlds.size(), 1u);
        std::vector<std::uint64_t> rows;
        for (const auto& problem : table.problems) rows.push_back(problem.number);
        EXPECT_EQ(rows, (std::vector<std::uint64_t>{6, 8, 10})) << piece;
    }
    // With tabs: the header is row 1, a blank row 2, 766A5X row 3, a blank row 4, 766A500 row 5
    // and 7X row 6. The two bad profiles are therefore rows 3 and 6.
    const Table tabs = Read("profile\n\n766A5X\r\n\n766A500\n7X\n", '\t');
    std::vector<std::uint64_t> rows;
    for (const auto& problem : tabs.problems) rows.push_back(problem.number);
    EXPECT_EQ(rows, (std::vector<std::uint64_t>{3, 6}));
}

// Read with no separator given: the table finds its own.
Table ReadFinding(const std::string& bytes, ColumnNames names = {}, char* found = nullptr) {
    // With no separator given, the reader picks one from the header. Rows are taken only once,
    // after Finish, and problems are dropped, so only worlds are checked.
    WorldTableReader reader(std::nullopt, std::move(names), "worlds.csv");
    Table table;
    for (std::size_t at = 0; at < bytes.size(); at += 5) reader.Feed(std::string_view(bytes).substr(at, 5));
    reader.Finish();
    for (auto& row : reader.TakeRows()) {
        if (auto* world = std::get_if<InputWorld>(&row.content)) table.worlds.push_back(std::move(*world));
    }
    table.header = reader.Header();
    if (found) *found = reader.Delimiter();
    return table;
}

TEST(WorldTableReader, TakesTheSeparatorThatFindsTheProfileColumn) {
    char found = 0;
    // Split at commas, the header holds no profile column; split at semicolons, it does. So ';' is
    // taken, and the commas in 'Regina, Prime' and 'In,Ri' stay inside their cells.
    const Table semicolons = ReadFinding("Name;Profile;Codes\r\nRegina, Prime;766A500;In,Ri\r\n", {}, &found);
    EXPECT_EQ(found, ';');
    ASSERT_EQ(semicolons.worlds.size(), 1u);
    EXPECT_EQ(semicolons.worlds[0].name, "Regina, Prime");
    EXPECT_EQ(TradeCodesText(semicolons.worlds[0].world.codes), "In,Ri");

    // Commas win when both would do, as they always did.
    ReadFinding("profile,\"a;profile\"\n766A500,x\n", {}, &found);
    EXPECT_EQ(found, ',');
    // A named profile column decides the same way.
    EXPECT_EQ(ReadFinding("World;UPP\nRegina;766A500\n", {"", "upp", "", ""}, &found).worlds.size(), 1u);
    EXPECT_EQ(found, ';');
    // A header that has no row break yet waits for one, however the bytes come.
    EXPECT_EQ(ReadFinding("Name;Profile", {}, &found).header, (std::vector<std::string>{"Name", "Profile"}));
    EXPECT_EQ(found, ';');
    // A separator given is taken as it is.
    EXPECT_EQ(Read("Name;Profile\nRegina;766A500\n", ';').worlds.size(), 1u);
}

TEST(WorldTableReader, IgnoresBlanksAroundValuesAndKeepsTheCellsAsTheyWere) {
    // Values are trimmed before they are read. Codes match without case and are written back in
    // their usual form ('ni, PO' becomes 'Ni,Po'). Starports also split at blanks ('a c' becomes
    // 'A,C'). The cells themselves keep their blanks.
    const Table table = Read("name,profile,codes,starports\n Regina , 766A500 ,\" ni, PO \", a c \n");
    ASSERT_EQ(table.worlds.size(), 1u) << (table.problems.empty() ? "" : table.problems[0].reason);
    const InputWorld& regina = table.worlds[0];
    EXPECT_EQ(regina.name, "Regina");
    EXPECT_EQ(ProfileText(regina.world.profile), "766A500");
    EXPECT_EQ(TradeCodesText(regina.world.codes), "Ni,Po");
    EXPECT_EQ(StarportsText(regina.world.starports), "A,C");
    EXPECT_EQ(regina.cells, (std::vector<std::string>{" Regina ", " 766A500 ", " ni, PO ", " a c "}));
}

TEST(WorldTableReader, ReadsBackProfilesASpreadsheetMadeNumbersOfAndSaysSo) {
    WorldTableReader reader(',', {}, "worlds.csv");
    // Three profiles that a spreadsheet turned into numbers: six digits missing a leading zero, an
    // exponent form, and one that several profiles could give.
    reader.Feed("Name,Profile\nVland,833833\nHaven,7.66E+202\nKaggushus,100\n");
    reader.Finish();
    const auto rows = reader.TakeRows();
    ASSERT_EQ(rows.size(), 3u);
    ASSERT_TRUE(rows[0].World());
    // 833833 is one digit short, so a zero is put in front. A note, not a problem, records this
    // with the row, column, value and name.
    EXPECT_EQ(ProfileText(rows[0].World()->world.profile), "0833833");
    ASSERT_EQ(rows[0].notes.size(), 1u);
    const InputProblem& note = rows[0].notes[0];
    EXPECT_EQ(note.number, 2u);
    EXPECT_EQ(note.column, "Profile");
    EXPECT_EQ(note.value, "833833");
    EXPECT_EQ(note.worldName, "Vland");
    EXPECT_NE(note.reason.find("'833833' was read as the profile 0833833: a spreadsheet took the profile for a "
                               "number and dropped its leading zeros; formatting the column as text keeps "
                               "profiles as they are written"),
              std::string::npos)
        << note.reason;
    ASSERT_TRUE(rows[1].World());
    // 7.66E+202 is read back with the E as one of the profile's characters: 766E200.
    EXPECT_EQ(ProfileText(rows[1].World()->world.profile), "766E200");
    EXPECT_NE(rows[1].notes.at(0).reason.find("took the E of the profile for an exponent"), std::string::npos);
    // 100 comes back from several profiles: a problem, which names them.
    ASSERT_TRUE(rows[2].Problem());
    EXPECT_NE(rows[2].Problem()->reason.find("could have been any of 0000100 001E002 010E001 100E000"),
              std::string::npos)
        << rows[2].Problem()->reason;
}

}  // namespace
}  // namespace kolvane
