/*
 * Tests the spreadsheet reader, the number formatter and the two sheet writers against fixture
 * files and against archives built in memory. ReadAll reads one sheet through a callback that
 * files each row under its row number, so a test can compare a whole sheet as one map. Refusal
 * turns a thrown WorkbookError into its message, so refusals compare as strings. Zipped packs
 * named parts with libzip, and MinimalXlsx wraps sheet XML in the fewest parts a workbook needs,
 * so a test can spoil one part at a time. The writer tests write a workbook, then read it back
 * with the same reader.
 */
#include "workbook/NumberFormatCode.h"
#include "workbook/SheetWriter.h"
#include "workbook/WorkbookError.h"
#include "workbook/WorkbookReader.h"
#include "workbook/ZipArchive.h"

#include <zip.h>

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace kolvane {
namespace {

using Rows = std::map<std::uint64_t, std::vector<std::string>>;

// Reads the fixture whole and as raw bytes; binary mode keeps line ends unchanged, since a zip
// archive is byte-exact.
std::string Fixture(const std::string& name) {
    std::ifstream file(std::string(KOLVANE_SPREADSHEETS) + "/" + name, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// What one read yields: the reader's account of the file (its kind, its sheet names, the sheet it
// read) and the rows it handed over, keyed by row number.
struct Read {
    WorkbookSheets sheets;
    Rows rows;
};

// An empty sheet name reads the first sheet, as the first test expects ("Spinward"). The callback
// receives the cells by non-const reference, so they are copied into the map; a row number given
// twice would keep its last cells.
Read ReadAll(const std::string& file, const std::string& sheet = {}, const WorkbookLimits& limits = {}) {
    Read read;
    read.sheets = ReadWorkbookSheet(
        file, sheet, [&](std::uint64_t number, std::vector<std::string>& cells) { read.rows[number] = cells; }, {},
        limits);
    return read;
}

// The message of what reading the file throws, or "read".
std::string Refusal(const std::string& file, const std::string& sheet = {}, const WorkbookLimits& limits = {}) {
    // Only a WorkbookError counts as a refusal; any other exception escapes and fails the test.
    try {
        ReadAll(file, sheet, limits);
        return "read";
    } catch (const WorkbookError& error) {
        return error.what();
    }
}

// A zip archive of the given parts, made by libzip.
std::string Zipped(const std::vector<std::pair<std::string, std::string>>& parts) {
    // libzip writes an archive only when it is closed. The archive is therefore built into an
    // in-memory source that outlives zip_close, and that source is read back afterwards.
    zip_error_t error;
    zip_error_init(&error);
    // An empty, growable buffer for the archive's bytes.
    zip_source_t* out = zip_source_buffer_create(nullptr, 0, 0, &error);
    // An extra reference, without which zip_close would free the buffer along with the archive.
    zip_source_keep(out);
    zip_t* archive = zip_open_from_source(out, ZIP_TRUNCATE, &error);
    for (const auto& [name, bytes] : parts) {
        // The part's bytes are referenced rather than copied (last argument 0), so they must stay
        // alive until zip_close; they do, since `parts` belongs to the caller.
        zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
    }
    // Writes every added part into `out` and frees the archive.
    zip_close(archive);
    // Reads the finished archive back in 4096-byte blocks until a read returns zero or less.
    zip_source_open(out);
    std::string whole;
    char block[4096];
    for (zip_int64_t got = zip_source_read(out, block, sizeof block); got > 0;
         got = zip_source_read(out, block, sizeof block)) {
        whole.append(block, static_cast<std::size_t>(got));
    }
    zip_source_close(out);
    // Drops the reference taken by zip_source_keep, freeing the buffer.
    zip_source_free(out);
    zip_error_fini(&error);
    return whole;
}

// An .xlsx of the fewest parts: a workbook of one sheet and the sheet's XML.
std::string MinimalXlsx(const std::string& sheetData, const std::string& sharedStrings = {},
                        const std::string& styles = {}) {
    // The relationships always name sharedStrings.xml and styles.xml, even when those parts are
    // left out, so a test can add either one alone. The sheet XML is pasted in unchecked, so a
    // test can cut it short to make XML that is not well-formed.
    std::vector<std::pair<std::string, std::string>> parts = {
        {"[Content_Types].xml", "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>"},
        {"xl/workbook.xml",
         "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
         "<sheet name=\"Worlds\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
         "worksheet\" Target=\"worksheets/sheet1.xml\"/>"
         "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
         "sharedStrings\" Target=\"sharedStrings.xml\"/>"
         "<Relationship Id=\"rId3\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
         "styles\" Target=\"styles.xml\"/></Relationships>"},
        {"xl/worksheets/sheet1.xml",
         "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>" + sheetData +
             "</sheetData></worksheet>"},
    };
    // An empty argument means the part is absent, not present and empty.
    if (!sharedStrings.empty()) parts.push_back({"xl/sharedStrings.xml", sharedStrings});
    if (!styles.empty()) parts.push_back({"xl/styles.xml", styles});
    return Zipped(parts);
}

// The first row of each subsector fixture, nine columns.
const std::vector<std::string> kHeader = {"Hex",      "Name",    "Profile", "Trade Codes", "Starport",
                                          "Surveyed", "Gravity", "Bases",   "Notes"};

// The subsector as LibreOffice Calc and openpyxl saved it: each cell as the
// spreadsheet shows it, whatever the file's kind. Calc's .ods keeps what a
// cell shows in the settings it was saved in (German: decimal commas);
// .xlsx keeps the number and its format, shown here as the format's code is
// written.
TEST(WorkbookReader, ReadsEachCellAsTheSpreadsheetShowsIt) {
    // `decimal` is the separator a shown number carries. The German .xlsx still expects "."
    // because .xlsx keeps the number and its format code, whereas .ods keeps the shown text.
    const struct {
        const char* file;
        WorkbookKind kind;
        const char* decimal;
    } cases[] = {
        {"subsector-calc.ods", WorkbookKind::Ods, "."},      {"subsector-calc-de.ods", WorkbookKind::Ods, ","},
        {"subsector-calc.xlsx", WorkbookKind::Xlsx, "."},    {"subsector-calc-de.xlsx", WorkbookKind::Xlsx, "."},
        {"subsector-calc.fods", WorkbookKind::FlatOds, "."},
    };
    // Each fixture is read twice: first with no sheet name (the first sheet), then with "Trailing"
    // named.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const Read read = ReadAll(Fixture(c.file));
        EXPECT_EQ(read.sheets.kind, c.kind);
        EXPECT_EQ(read.sheets.names, (std::vector<std::string>{"Spinward", "Trailing"}));
        EXPECT_EQ(read.sheets.read, "Spinward");
        const std::string d = c.decimal;
        // Rows end at their last filled cell, so their lengths differ: row 3 stops after Bases,
        // row 7 after Trade Codes. Empty cells in mid-row, as in row 4, are given as "".
        const Rows expected = {
            {1, kHeader},
            {2,
             {"0101", "Régina", "8A7C934", "In,Ri", "A", "1995-03-14", "1" + d + "50", "3",
              "Capital, \"old\"\nNaval base 🚀"}},
            // A profile kept as a number in a cell formatted 0000000.
            {3, {"0102", "Vland", "0833833", "Hi In", "B", "2024-12-13", "0" + d + "25", "0" + d + "5"}},
            {4, {"0103", "Haven", "7" + d + "66E+202", "", "X", "", "", "", "Zürich   Drift"}},
            // Rows 5 and 6 are empty and not given; the numbers stay as the spreadsheet shows them.
            {7, {"0105", "Ruie", "0000000", "Ba"}},
        };
        // Compares the whole map, so a row given that should be missing fails too.
        EXPECT_EQ(read.rows, expected);
        EXPECT_EQ(ReadAll(Fixture(c.file), "Trailing").rows,
                  (Rows{{1, {"World", "Profile"}}, {2, {"Efate", "766A500"}}}));
    }
}

// The second fixture's sheet has no Bases column, yet "1.50" still shows the cell's two decimal
// places.
TEST(WorkbookReader, ReadsAWorkbookOfASecondWriter) {
    const Read read = ReadAll(Fixture("subsector-openpyxl.xlsx"));
    EXPECT_EQ(read.sheets.names, (std::vector<std::string>{"Subsector", "Trailing"}));
    const Rows expected = {
        {1, {"Hex", "Name", "Profile", "Trade Codes", "Starport", "Surveyed", "Gravity", "Notes"}},
        {2, {"0101", "Régina", "8A7C934", "In,Ri", "A", "1995-03-14", "1.50", "Capital, \"old\"\nNaval base 🚀"}},
        {3, {"0102", "Vland", "0833833", "Hi In", "B", "2024-12-13", "0.25"}},
        {4, {"0103", "Haven", "7.66E+202", "", "X", "", "", "Zürich   Drift"}},
        {7, {"0105", "Ruie", "0000000", "Ba"}},
    };
    EXPECT_EQ(read.rows, expected);
}

TEST(WorkbookReader, SaysWhatAFileItCannotReadIs) {
    // A compound file's leading bytes padded with zeros; with nothing else in it, the reader names
    // it an Office 97-2003 document.
    const std::string compound = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1" + std::string(500, '\0');
    std::string encrypted = compound;
    // Appends the stream name with a zero byte after each character, the two-byte form in which a
    // compound file's directory holds names.
    for (const char c : std::string("EncryptedPackage")) encrypted += std::string{c, '\0'};
    const std::vector<std::pair<std::string, std::string>> cases = {
        {Fixture("subsector-calc.xls"), "it is an Excel 97-2003 workbook (.xls), which is not read"},
        {Fixture("subsector-protected.ods"), "it is a spreadsheet protected by a password, which cannot be read"},
        // An Office file encrypted with a password is a compound file whose directory names this stream.
        {encrypted, "it is a workbook protected by a password, which cannot be read"},
        {compound, "it is an Office 97-2003 document, not a workbook"},
        {Zipped({{"word/document.xml", "<w/>"}, {"[Content_Types].xml", "<Types/>"}}), "it is a Word document"},
        {Zipped({{"notes.txt", "hello"}}), "it is a zip archive that holds no workbook (.ods or .xlsx)"},
        {Zipped({{"mimetype", "application/vnd.oasis.opendocument.text"}, {"content.xml", "<x/>"}}),
         "it is an OpenDocument text document"},
        {Fixture("subsector-calc.ods").substr(0, 3000), "it is not a whole zip archive"},
    };
    // A substring match, so a message may carry more words around the expected part.
    for (const auto& [file, message] : cases) {
        const std::string got = Refusal(file);
        EXPECT_NE(got.find(message), std::string::npos) << got;
    }
    // A missing sheet's message is compared whole.
    const std::string missing = Refusal(Fixture("subsector-calc.xlsx"), "Coreward");
    EXPECT_EQ(missing, "it has no sheet named 'Coreward'");
    // The error also carries its fault kind and the names of the sheets the file does have, so a
    // caller can offer them instead.
    try {
        ReadAll(Fixture("subsector-calc.ods"), "Coreward");
    } catch (const WorkbookError& error) {
        EXPECT_EQ(error.Fault(), WorkbookFault::NoSuchSheet);
        EXPECT_EQ(error.Sheets(), (std::vector<std::string>{"Spinward", "Trailing"}));
    }
}

// A damaged or hostile file ends in a message: XML cut short, a document
// type (whose entities could expand without end), a cell repeated past any
// sheet, a shared-string table or a part larger than the limits.
TEST(WorkbookReader, EndsEveryDamagedOrHostileFileInAMessage) {
    // A well-formed single cell of inline text, shared by the cases that spoil some other part.
    const std::string row = "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Profile</t></is></c></row>";
    // Limits small enough to trip: 4096 bytes of shared strings, 65,536 bytes per part and per
    // sheet's cells.
    WorkbookLimits small;
    small.sharedBytes = 4096;
    small.partBytes = 1 << 16;
    small.cellBytes = 1 << 16;
    std::string manyStrings = "<sst>";
    // 200 strings of 41 characters are 8,200 bytes of text, past the 4,096-byte table limit, while
    // the part stays well under 65,536 bytes.
    for (int i = 0; i < 200; ++i) manyStrings += "<si><t>a string of some length to fill the table</t></si>";
    manyStrings += "</sst>";
    // 200,000 repeated bytes compress to little but unpack past the 65,536-byte part limit.
    const std::string bomb = "<sst><si><t>" + std::string(200000, 'x') + "</t></si></sst>";
    // An unzipped document whose one stored cell repeats 1,000 times across a row that repeats
    // 1,000,000 times: a billion cells of "x". It must be refused by its size, not expanded.
    const std::string ods =
        "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body><office:spreadsheet>"
        "<table:table table:name=\"S\"><table:table-row table:number-rows-repeated=\"1000000\">"
        "<table:table-cell table:number-columns-repeated=\"1000\"><text:p>x</text:p></table:table-cell>"
        "</table:table-row></table:table></office:spreadsheet></office:body></office:document>";
    // The document-type case is refused even though its entity is harmless. The ZZZZ column lies
    // far past the last column, 16384.
    const struct {
        std::string file;
        WorkbookLimits limits;
        const char* message;
    } cases[] = {
        {MinimalXlsx(row).substr(0, 200), {}, "it is not a whole zip archive"},
        {MinimalXlsx("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Prof"), {}, "is not well-formed XML"},
        {MinimalXlsx(row + "<row r=\"2\"><c r=\"A2\" t=\"s\"><v>7</v></c></row>"), {}, "names a shared text"},
        {MinimalXlsx(row, "<!DOCTYPE sst [<!ENTITY a \"aaaa\">]><sst><si><t>&a;</t></si></sst>"),
         {},
         "declares a document type"},
        {MinimalXlsx(row, manyStrings), small, "its shared-string table holds more than"},
        {MinimalXlsx(row, bomb), small, "unpacks to more than"},
        {ods, small, "its cells hold more than"},
        {MinimalXlsx("<row r=\"1\"><c r=\"ZZZZ1\" t=\"inlineStr\"><is><t>x</t></is></c></row>"),
         {},
         "has a cell beyond column 16384"},
    };
    // Each case reads with its own limits; `{}` uses the defaults.
    for (const auto& c : cases) {
        const std::string got = Refusal(c.file, {}, c.limits);
        EXPECT_NE(got.find(c.message), std::string::npos) << c.message << "\n" << got;
    }
}

TEST(WorkbookReader, ShowsNumbersThroughTheirCellsFormats) {
    // Style index s picks an xf, and the xf picks a format: s=1 is the custom 0000000 (164), s=2
    // is built-in 14 (shown 12/13/2024), s=3 is built-in 10 (0.125 shown as 12.50%).
    const std::string styles =
        "<styleSheet><numFmts><numFmt numFmtId=\"164\" formatCode=\"0000000\"/></numFmts><cellXfs>"
        "<xf numFmtId=\"0\"/><xf numFmtId=\"164\"/><xf numFmtId=\"14\"/><xf numFmtId=\"10\"/></cellXfs></styleSheet>";
    // Row 1 has A1 and C1 only, so B1 comes back as "". Other cases: t="b" with 1 shows TRUE; a
    // formula shows its cached <v>, not the formula; an error shows its own text; an unstyled
    // number is General; rich-text runs are joined and the phonetic rPh text is dropped.
    const std::string sheet =
        "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"C1\" t=\"s\"><v>1</v></c></row>"
        "<row r=\"3\"><c r=\"A3\" s=\"1\"><v>833833</v></c><c r=\"B3\" s=\"2\"><v>45639</v></c>"
        "<c r=\"C3\" s=\"3\"><v>0.125</v></c><c r=\"D3\" t=\"b\"><v>1</v></c>"
        "<c r=\"E3\" t=\"str\"><f>A3&amp;\"!\"</f><v>833833!</v></c><c r=\"F3\" t=\"e\"><v>#DIV/0!</v></c>"
        "<c r=\"G3\"><v>7.66E+202</v></c><c r=\"H3\" t=\"inlineStr\"><is><r><t>Rich </t></r><r><t>text</t></r>"
        "<rPh><t>guide</t></rPh></is></c></row>";
    // The preserved leading blank stays, and _x000D_ is decoded to a carriage return.
    const std::string strings = "<sst><si><t>Profile</t></si><si><t xml:space=\"preserve\"> Line_x000D_</t></si></sst>";
    const Read read = ReadAll(MinimalXlsx(sheet, strings, styles));
    EXPECT_EQ(read.rows,
              (Rows{{1, {"Profile", "", " Line\r"}},
                    {3, {"0833833", "12/13/2024", "12.50%", "TRUE", "833833!", "#DIV/0!", "7.66E+202", "Rich text"}}}));
}

// Worked cases: the trailing comma in "#,##0," divides by 1000 (1500000 becomes 1,500K); [h]
// counts hours past a day (1.5 days is 36:00); 0.5208333333 days is 12.5 hours, 12:30:00; zero
// takes the third section ("nil"); a negative in a two-section code takes the second section
// without its minus sign. Serial 60 shows as 1900-02-29, the day the 1900 date system counts even
// though it never was.
TEST(NumberFormatCode, ShowsNumbersAsSpreadsheetsShowThem) {
    const struct {
        double value;
        const char* code;
        const char* shown;
    } cases[] = {
        {833833, "0000000", "0833833"},
        {833833, "General", "833833"},
        {7.66e202, "General", "7.66E+202"},
        {1e-7, "General", "1E-07"},
        {0.1 + 0.2, "General", "0.3"},
        {-2.5, "General", "-2.5"},
        {1234567.891, "#,##0.00", "1,234,567.89"},
        {1234.5, "#,##0.0###", "1,234.5"},
        {2.25, "0.0###", "2.25"},
        {0, "0.0###", "0.0"},
        {-1234.5, "#,##0.00;(#,##0.00)", "(1,234.50)"},
        {0, "0.00;-0.00;\"nil\"", "nil"},
        {0.125, "0.00%", "12.50%"},
        {12345, "0.00E+00", "1.23E+04"},
        {0.00012, "0.00E+00", "1.20E-04"},
        {12345, "##0.0E+0", "12.3E+3"},
        {5551234, "000-0000", "555-1234"},
        {42, "\"UPP \"0", "UPP 42"},
        {42, "[Red]0;[Blue]-0", "42"},
        {1234, "[$€-407] #,##0", "€ 1,234"},
        {1500000, "#,##0,\"K\"", "1,500K"},
        {45639, "yyyy-mm-dd", "2024-12-13"},
        {45639, "d mmmm yyyy", "13 December 2024"},
        {45639, "ddd d mmm yy", "Fri 13 Dec 24"},
        {45639.75, "m/d/yyyy h:mm AM/PM", "12/13/2024 6:00 PM"},
        {0.5208333333, "hh:mm:ss", "12:30:00"},
        {1.5, "[h]:mm", "36:00"},
        {60, "yyyy-mm-dd", "1900-02-29"},
        {1, "yyyy-mm-dd", "1900-01-01"},
        {0.5, "@", "0.5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShowNumber(c.value, c.code), c.shown) << c.code;
    }
    // The third argument selects the 1904 date system, where serial 0 is 1904-01-01.
    EXPECT_EQ(ShowNumber(0, "yyyy-mm-dd", true), "1904-01-01");
    // A known built-in id gives its code; an unknown one falls back to General.
    EXPECT_EQ(BuiltInFormatCode(1), "0");
    EXPECT_EQ(BuiltInFormatCode(999), "General");
}

// What the writers write, read back: every cell as it was, text as text
// (line breaks, tabs, runs of blanks, quotes, an emoji), numbers as their
// looks show them; the header bold and frozen.
TEST(SheetWriter, WritesWorkbooksThatReadBackCellForCell) {
    // Look 1 has one to four decimals and grouping, so 7 read through it shows 7.0. Its code,
    // #,##0.0###, is checked in styles.xml below.
    const std::vector<NumberLook> looks = {
        NumberLook{}, NumberLook{.general = false, .minDecimals = 1, .maxDecimals = 4, .grouping = true}};
    const std::vector<std::string> header = {"Name", "Profile", "Notes", "GWP"};
    // Texts that look like numbers ("0833833", "766E200", "1") must stay text, keeping leading
    // zeros. The empty SheetCell reads back as "".
    const std::vector<std::vector<SheetCell>> rows = {
        {SheetCell::Text("Régina"), SheetCell::Text("0833833"), SheetCell::Text("two\nlines\tand a tab"),
         SheetCell::Number(123456.25, "123,456.25", 1)},
        {SheetCell::Text("  Ruie  "), SheetCell::Text("766E200"), SheetCell::Text("say \"hi\" 🚀 and  three   blanks"),
         SheetCell::Number(7, "7.0", 1)},
        {SheetCell::Text("Efate"), SheetCell::Text("1"), SheetCell{}, SheetCell::Number(0.5, "0.5", 0)},
    };
    // The same rows go through both writers and must read back the same.
    for (const bool xlsx : {true, false}) {
        SCOPED_TRACE(xlsx ? "xlsx" : "ods");
        auto writer = xlsx ? MakeXlsxWriter("Worlds") : MakeOdsWriter("Worlds");
        writer->Begin(header, looks);
        for (const auto& row : rows) writer->AddRow(row);
        // Finish returns the whole workbook file as bytes, ready for the reader.
        const std::string file = writer->Finish();
        const Read read = ReadAll(file);
        EXPECT_EQ(read.sheets.names, std::vector<std::string>{"Worlds"});
        const Rows expected = {
            {1, header},
            {2, {"Régina", "0833833", "two\nlines\tand a tab", "123,456.25"}},
            {3, {"  Ruie  ", "766E200", "say \"hi\" 🚀 and  three   blanks", "7.0"}},
            {4, {"Efate", "1", "", "0.5"}},
        };
        EXPECT_EQ(read.rows, expected);
        // Bold and frozen, as each format says it; each column about as wide as its longest cell.
        const ZipArchive zip(file);
        if (xlsx) {
            const std::string sheet = zip.ReadWhole("xl/worksheets/sheet1.xml", 1 << 20);
            EXPECT_NE(sheet.find("ySplit=\"1\""), std::string::npos) << sheet;
            EXPECT_NE(sheet.find("state=\"frozen\""), std::string::npos);
            // The notes: their longest line, 30 characters (the emoji one), and room beside it.
            EXPECT_NE(sheet.find("<col min=\"3\" max=\"3\" width=\"32."), std::string::npos) << sheet;
            EXPECT_NE(zip.ReadWhole("xl/styles.xml", 1 << 20).find("<b/>"), std::string::npos);
            EXPECT_NE(zip.ReadWhole("xl/styles.xml", 1 << 20).find("formatCode=\"#,##0.0###\""), std::string::npos);
        } else {
            // An .ods freezes the header through settings.xml, with split mode 2 at position 1,
            // rather than in the sheet itself.
            const std::string settings = zip.ReadWhole("settings.xml", 1 << 20);
            EXPECT_NE(settings.find("\"VerticalSplitMode\" config:type=\"short\">2<"), std::string::npos) << settings;
            EXPECT_NE(settings.find("\"VerticalSplitPosition\" config:type=\"int\">1<"), std::string::npos);
            const std::string content = zip.ReadWhole("content.xml", 1 << 20);
            EXPECT_NE(content.find("fo:font-weight=\"bold\""), std::string::npos);
            EXPECT_NE(content.find("number:min-decimal-places=\"1\""), std::string::npos);
            // The mimetype part must hold exactly the spreadsheet type, with nothing after it.
            EXPECT_EQ(zip.ReadWhole("mimetype", 100), "application/vnd.oasis.opendocument.spreadsheet");
        }
    }
}

// Both writers must check text as it is added, refusing it in AddRow rather than writing a file
// that cannot be read.
TEST(SheetWriter, RefusesTextAWorkbookCannotHold) {
    for (const bool xlsx : {true, false}) {
        auto writer = xlsx ? MakeXlsxWriter("Worlds") : MakeOdsWriter("Worlds");
        writer->Begin({"Name"}, {NumberLook{}});
        try {
            // \xE9 on its own is a Latin-1 é, not valid UTF-8. The message counts the header as
            // row 1 and columns from 1, so the first data cell is row 2, column 1.
            writer->AddRow({SheetCell::Text("caf\xE9")});
            ADD_FAILURE() << "accepted text that is not UTF-8";
        } catch (const WorkbookError& error) {
            EXPECT_EQ(error.Fault(), WorkbookFault::NotText);
            EXPECT_STREQ(error.what(), "the cell at row 2, column 1 is not valid UTF-8 text");
        }
    }
}

}  // namespace
}  // namespace kolvane
