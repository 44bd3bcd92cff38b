/*
 * Runs ReadWorldFile on files written into a fresh temporary folder for each test. It checks how
 * the reader decides a file's format, text encoding, byte order mark, separator and worksheet from
 * its bytes, and which rows, notes and stops it gives back. Every test goes through Read, which
 * writes the bytes under the given name and passes an InputFile of that path, with ReadOptions, to
 * ReadWorldFile. Fixture supplies workbook bytes from the folder that KOLVANE_SPREADSHEETS names.
 * Names maps each row to its world name, or to "(problem)", so one comparison checks both the
 * order and the kind of every row.
 */
#include "batch/WorldFile.h"

#include "batch/InputProblem.h"
#include "generator/RecordFields.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace kolvane {
namespace {

// Options that set only the text encoding, for a file whose bytes carry no sign of it.
ReadOptions Encoded(TextEncoding encoding) {
    ReadOptions options;
    options.encoding = encoding;
    return options;
}

// Options that choose a worksheet by name. When name is given, the reader uses it for the file in
// its messages: the stop reason in the worksheet test begins with it.
ReadOptions Sheet(const std::string& worksheet, const std::string& name = {}) {
    ReadOptions options;
    options.worksheet = worksheet;
    options.name = name;
    return options;
}

// A folder of its own for each test's files.
class WorldFileTest : public ::testing::Test {
protected:
    // mkdtemp rewrites the trailing XXXXXX in place, so the array must be writable and folder_
    // takes the changed name. A fatal failure here means the test body does not run.
    void SetUp() override {
        char name[] = "/tmp/kolvane-world-file-XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        folder_ = name;
    }
    void TearDown() override { std::system(("rm -rf '" + folder_ + "'").c_str()); }

    // Binary mode lands the bytes unchanged, CR LF included. The stream is a temporary, so it is
    // flushed and closed at the end of the statement, before the path is returned and read.
    std::string Write(const std::string& name, const std::string& bytes) {
        const std::string path = folder_ + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // The file name given here decides the extension that ReadWorldFile sees. The options default
    // to none.
    WorldFile Read(const std::string& name, const std::string& bytes, ReadOptions options = {}) {
        InputFile input(Write(name, bytes));
        return ReadWorldFile(input, options);
    }

    std::string folder_;
};

std::string Fixture(const std::string& name) {
    std::ifstream file(std::string(KOLVANE_SPREADSHEETS) + "/" + name, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

std::vector<std::string> Names(const WorldFile& file) {
    std::vector<std::string> names;
    for (const InputRow& row : file.rows) names.push_back(row.World() ? row.World()->name : "(problem)");
    return names;
}

// Text as UTF-16 in either byte order, for the characters used here
// (the Basic Multilingual Plane, and a pair for the emoji).
std::string Utf16(const std::u16string& text, bool little) {
    // Splits each 16-bit unit into its high and low byte, and writes the low byte first when
    // little is true. For example é (0x00E9) gives E9 00 little-endian and 00 E9 big-endian. The
    // emoji is already two units in the u16string, so each half of the pair goes through the same
    // split.
    std::string bytes;
    for (const char16_t unit : text) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes += little ? std::string{low, high} : std::string{high, low};
    }
    return bytes;
}

// Excel's "Unicode Text" (UTF-16 with its mark, tab-separated, a .txt) and
// its big-endian kin, and UTF-16 without a mark when told: every name keeps
// every character.
TEST_F(WorldFileTest, ReadsUtf16TextByItsMarkOrWhenTold) {
    // The Notes cell is quoted around a tab. The expected cell below keeps the tab and drops the
    // quotes.
    const std::u16string table = u"Name\tProfile\tNotes\r\nR\u00e9gina \U0001F680\t766A500\t\"a\tb\"\r\n";
    for (const bool little : {true, false}) {
        SCOPED_TRACE(little ? "little-endian" : "big-endian");
        const std::string mark = little ? "\xFF\xFE" : "\xFE\xFF";
        // There are two cases per byte order: a marked .txt with no options, and an unmarked .tsv
        // told Utf16LE. Both loops pass Utf16LE to the unmarked case, yet each expects the
        // encoding that matches the bytes, so a read told UTF-16 still settles its byte order
        // itself.
        for (const auto& [name, bytes, options] :
             {std::tuple{"unicode.txt", mark + Utf16(table, little), ReadOptions{}},
              std::tuple{"unmarked.tsv", Utf16(table, little), Encoded(TextEncoding::Utf16LE)}}) {
            const WorldFile file = Read(name, bytes, options);
            // The message after << is built only when the assertion fails, which is when stop is
            // set, so the dereference runs only then.
            ASSERT_FALSE(file.stop) << file.stop->reason;
            EXPECT_EQ(file.format, InputFormat::Tsv);
            EXPECT_EQ(file.encoding, little ? TextEncoding::Utf16LE : TextEncoding::Utf16BE);
            EXPECT_EQ(file.header, (std::vector<std::string>{"Name", "Profile", "Notes"}));
            ASSERT_EQ(Names(file), std::vector<std::string>{"R\u00e9gina \U0001F680"});
            EXPECT_EQ(file.rows[0].World()->cells[2], "a\tb");
        }
    }
}

// Excel's plain CSV on Windows is Windows-1252: read as UTF-8 a name is no
// text, and the problem says what the file looks like and offers its
// encoding; read as it is, every character is there.
TEST_F(WorldFileTest, NamesTheEncodingOfAFileThatIsNotUtf8AndReadsItWhenTold) {
    // The bytes above 0x7F are not UTF-8. Read as Windows-1252, the told read below expects them
    // as the characters in its UTF-8 literals. The Efate row is plain ASCII in either reading.
    const std::string bytes = "Name,Profile,Notes\nR\xE9gina,766A500,\x80 5 \x93quoted\x94\nEfate,8A7C934,\n";
    const WorldFile guessed = Read("windows.csv", bytes);
    EXPECT_EQ(guessed.likelyEncoding, TextEncoding::Windows1252);
    ASSERT_EQ(guessed.rows.size(), 2u);
    // The bad row becomes a problem rather than stopping the file. Two rows still come back, and
    // the second one is a world.
    const InputProblem* problem = guessed.rows[0].Problem();
    ASSERT_NE(problem, nullptr);
    EXPECT_EQ(problem->hint, ProblemHint::ChooseEncoding);
    EXPECT_EQ(problem->choices, std::vector<std::string>{"windows-1252"});
    // The reason prints the undecodable byte as '?', so the name appears as R?gina.
    EXPECT_NE(problem->reason.find("name 'R?gina' is not valid UTF-8 text; the file is not UTF-8 text: it looks "
                                   "like Windows-1252, as Excel on Windows saves CSV"),
              std::string::npos)
        << problem->reason;
    EXPECT_EQ(Names(guessed)[1], "Efate");

    // Once told the encoding, both rows are worlds and no likely encoding is offered, since
    // nothing needed guessing.
    const WorldFile told = Read("windows.csv", bytes, Encoded(TextEncoding::Windows1252));
    ASSERT_EQ(Names(told), (std::vector<std::string>{"R\u00e9gina", "Efate"}));
    EXPECT_EQ(told.rows[0].World()->cells[2], "\u20ac 5 \u201cquoted\u201d");
    EXPECT_FALSE(told.likelyEncoding);
    // A file of valid UTF-8 is named no other way.
    EXPECT_FALSE(Read("utf8.csv", "Name,Profile\nR\u00e9gina,766A500\n").likelyEncoding);
}

TEST_F(WorldFileTest, KeepsTheByteOrderMarkItSawAndReadsTheHeaderWithoutIt) {
    // A UTF-8 mark followed by a semicolon table. The mark is recorded in byteOrderMark but kept
    // out of the first header cell, which reads 'Name'. The separator is found as ';'.
    const WorldFile marked = Read("marked.csv", "\xEF\xBB\xBFName;Profile\r\nRegina;766A500\r\n");
    EXPECT_TRUE(marked.byteOrderMark);
    EXPECT_EQ(marked.delimiter, ';');
    EXPECT_EQ(marked.header, (std::vector<std::string>{"Name", "Profile"}));
    EXPECT_FALSE(Read("plain.csv", "Name;Profile\r\nRegina;766A500\r\n").byteOrderMark);
}

// What a file is comes from its content before its name: a workbook named
// .csv is a workbook, a .txt that starts with a tab-separated header is a
// table, a file named as a workbook that holds text is refused.
TEST_F(WorldFileTest, TellsWhatAFileIsByItsContent) {
    // Workbook bytes under a .csv name. With no worksheet asked for, the first sheet, Spinward, is
    // read.
    const WorldFile workbook = Read("renamed.csv", Fixture("subsector-calc.xlsx"));
    EXPECT_FALSE(workbook.stop);
    EXPECT_EQ(workbook.format, InputFormat::Xlsx);
    EXPECT_EQ(workbook.worksheets, (std::vector<std::string>{"Spinward", "Trailing"}));
    EXPECT_EQ(workbook.worksheet, "Spinward");
    EXPECT_EQ(Names(workbook), (std::vector<std::string>{"R\u00e9gina", "Vland", "Haven", "Ruie"}));
    // Row numbers are the sheet's own: the second world sits on row 3 and the fourth on row 7, so
    // rows in between that hold no world still count.
    EXPECT_EQ(workbook.rows[1].number, 3u);
    EXPECT_EQ(workbook.rows[3].number, 7u) << "rows numbered as the spreadsheet shows them";

    // An .ods fixture, with Sheet picking the second sheet by name.
    const WorldFile trailing = Read("book.ods", Fixture("subsector-calc.ods"), Sheet("Trailing"));
    EXPECT_EQ(trailing.worksheet, "Trailing");
    EXPECT_EQ(Names(trailing), std::vector<std::string>{"Efate"});

    const WorldFile tabbed = Read("excel.txt", "Name\tProfile\nRegina\t766A500\n");
    EXPECT_EQ(tabbed.format, InputFormat::Tsv);
    EXPECT_EQ(Names(tabbed), std::vector<std::string>{"Regina"});
    // A colon-named line is taken as a line file even though it holds a tab.
    EXPECT_EQ(Read("lines.txt", "Regina: 766A500\tAg\n").format, InputFormat::Lines);

    // The reverse case: text under a workbook name is refused outright with a stop, not read as
    // CSV.
    const WorldFile text = Read("named.xlsx", "Name,Profile\nRegina,766A500\n");
    ASSERT_TRUE(text.stop);
    EXPECT_NE(text.stop->reason.find("is named as a workbook, but it holds text"), std::string::npos);
}

TEST_F(WorldFileTest, SaysWhichSheetsAWorkbookHasWhenTheOneAskedForIsNotThere) {
    // The stop lists the sheets the workbook does have, both as choices and in the reason. The
    // reason opens with the name passed in Sheet.
    const WorldFile file = Read("book.xlsx", Fixture("subsector-calc-de.xlsx"), Sheet("Core", "book.xlsx"));
    ASSERT_TRUE(file.stop);
    EXPECT_EQ(file.stop->hint, ProblemHint::ChooseWorksheet);
    EXPECT_EQ(file.stop->choices, (std::vector<std::string>{"Spinward", "Trailing"}));
    EXPECT_EQ(file.stop->reason, "book.xlsx: it has no sheet named 'Core'; its sheets are 'Spinward', 'Trailing'");
    // The old binary format is recognised and refused with a stop that says how to convert it.
    const WorldFile old = Read("old.xls", Fixture("subsector-calc.xls"));
    ASSERT_TRUE(old.stop);
    EXPECT_NE(old.stop->reason.find("old.xls: it is an Excel 97-2003 workbook (.xls), which is not read; open it in "
                                    "a spreadsheet program and save it as .xlsx, .ods or .csv"),
              std::string::npos);
}

// An output of this program rolled again: the economy columns it appended
// are left out, with a note, so the new roll replaces them.
TEST_F(WorldFileTest, LeavesOutTheEconomyColumnsAnEarlierOutputAppended) {
    // Builds the header and cells an earlier output would carry. That means a 'dice' column whose
    // cell is quoted because it holds commas, then one column per kRecordFields key, each holding
    // 1, then an empty 'problem' column at the end.
    std::string economy = "dice";
    std::string cells = "\"1,2,3,4,5,6,7\"";
    for (const auto& field : kRecordFields) {
        economy += "," + std::string(field.key);
        cells += ",1";
    }
    const WorldFile file =
        Read("again.csv", "Hex,Name,Profile," + economy + ",problem\n0101,Regina,766A500," + cells + ",\n");
    // Only the three columns before 'dice' survive, in header and cells alike, and a single note
    // on the file says so.
    EXPECT_EQ(file.header, (std::vector<std::string>{"Hex", "Name", "Profile"}));
    ASSERT_EQ(Names(file), std::vector<std::string>{"Regina"});
    EXPECT_EQ(file.rows[0].World()->cells, (std::vector<std::string>{"0101", "Regina", "766A500"}));
    ASSERT_EQ(file.notes.size(), 1u);
    EXPECT_EQ(file.notes[0].reason,
              "the columns 'dice' to 'civilianExpenses' and 'problem' hold an economy written earlier; they are left "
              "out, and the economy rolled now takes their place");
    // A table of the referee's own with some of the same names keeps them.
    const WorldFile own = Read("own.csv", "Name,Profile,dice,resources\nRegina,766A500,3,4\n");
    EXPECT_EQ(own.header.size(), 4u);
    EXPECT_TRUE(own.notes.empty());
}

TEST_F(WorldFileTest, NotesStarportsEAndXOnceAndNamesThatTwoWorldsShare) {
    // Row 2 has E, row 3 has 'A,x' and row 4 has X. Three rows carry E or X, so the one note names
    // the first and counts '2 more rows'. Row 3 keeps its A.
    const WorldFile table =
        Read("ports.csv", "Name,Profile,Starport\nRegina,766A500,E\nEfate,766A500,\"A,x\"\nRegina,8A7C934,X\n");
    ASSERT_EQ(table.rows.size(), 3u);
    EXPECT_TRUE(table.rows[0].World()->world.starports.Empty());
    EXPECT_EQ(StarportsText(table.rows[1].World()->world.starports), "A");
    ASSERT_EQ(table.notes.size(), 1u);
    EXPECT_EQ(table.notes[0].reason,
              "starports E and X are read as no starport among A-D, as a world with no starport box ticked ('E' in "
              "row 2, and 2 more rows)");
    // Row 4 repeats the name of row 2. The note goes on the later row only, and ProblemWords
    // prefixes it with the file name and row number.
    ASSERT_EQ(table.rows[2].notes.size(), 1u);
    const InputProblem& same = table.rows[2].notes[0];
    EXPECT_EQ(ProblemWords(same, "ports.csv"),
              "ports.csv row 4: world 'Regina', column 'Name': row 2 holds a world of the same name: both roll the "
              "same dice from a seed; give them names of their own to tell them apart");
    EXPECT_TRUE(table.rows[0].notes.empty());

    // In a line file the same note gives a line number instead of a row.
    const WorldFile lines = Read("ports.txt", "Regina: 766A500 - E\nEfate: 766A500 Ag A\n");
    ASSERT_EQ(lines.notes.size(), 1u);
    EXPECT_NE(lines.notes[0].reason.find("(line 1)"), std::string::npos) << lines.notes[0].reason;
}

TEST_F(WorldFileTest, FindsTheSeparatorOfAQuotedHeader) {
    // Every cell in each case is quoted, so the separator sits only between a closing and an
    // opening quote.
    const struct {
        const char* bytes;
        char separator;
    } cases[] = {
        {"\"Hex\";\"Name\";\"Profile\"\r\n\"0101\";\"Regina\";\"766A500\"\r\n", ';'},
        {"\"Hex\",\"Name\",\"Profile\"\r\n\"0101\",\"Regina\",\"766A500\"\r\n", ','},
        {"\"Hex\"\t\"Name\"\t\"Profile\"\r\n\"0101\"\t\"Regina\"\t\"766A500\"\r\n", '\t'},
    };
    for (const auto& c : cases) {
        const WorldFile file = Read("quoted.csv", c.bytes);
        ASSERT_FALSE(file.stop) << c.bytes;
        EXPECT_EQ(file.delimiter, c.separator);
        EXPECT_EQ(file.header, (std::vector<std::string>{"Hex", "Name", "Profile"}));
        EXPECT_EQ(Names(file), std::vector<std::string>{"Regina"});
    }
}

TEST_F(WorldFileTest, NamesTheLikelyProfileOfAZeroAndCountsTheOthers) {
    // A profile that a spreadsheet turned into 0 is a problem, not a world.
    const WorldFile file = Read("zero.csv", "Name,Profile\nRuie,0\n");
    ASSERT_EQ(file.rows.size(), 1u);
    const InputProblem* problem = file.rows[0].Problem();
    ASSERT_NE(problem, nullptr);
    EXPECT_NE(problem->reason.find("profile '0' is a number: a spreadsheet took the profile for a number and dropped "
                                   "its leading zeros; most likely it was 0000000, but 240 other profiles give 0 too"),
              std::string::npos)
        << problem->reason;
    // Bounds the reason's length, so the other matching profiles must be counted rather than
    // listed.
    EXPECT_LT(problem->reason.size(), 400u) << "the others are counted, not listed";
}

}  // namespace
}  // namespace kolvane
