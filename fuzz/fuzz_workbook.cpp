// The workbook readers: any bytes, as a whole file or as one XML part of an
// .xlsx or .ods built around them (the sheet, the shared strings, the
// styles' number formats, an .ods body), end in rows as a spreadsheet shows
// them or in one message; never a crash, a hang or memory past the limits.
#include "workbook/NumberFormatCode.h"
#include "workbook/WorkbookError.h"
#include "workbook/WorkbookReader.h"

#include <zip.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// Prints the failing check's message before aborting, so a crash report shows which rule broke;
// the `%.*s` form takes the view's length because a string_view need not end in a null.
void Check(bool holds, std::string_view what = {}) {
    if (holds) return;
    std::fprintf(stderr, "check failed: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

// Builds a zip archive in memory from the named parts, in order, then reads the finished bytes
// back; returns an empty string if the buffer cannot be reopened.
std::string Zipped(const std::vector<std::pair<std::string, std::string>>& parts) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* out = zip_source_buffer_create(nullptr, 0, 0, &error);
    // zip_close releases the archive's hold on `out`, so this extra reference keeps the buffer
    // alive to be read afterwards; zip_source_free below drops it.
    zip_source_keep(out);
    zip_t* archive = zip_open_from_source(out, ZIP_TRUNCATE, &error);
    for (const auto& [name, bytes] : parts) {
        // With a last argument of 0, libzip does not free these bytes; they belong to `parts`,
        // which lives until after zip_close.
        zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
    }
    zip_close(archive);
    std::string whole;
    if (zip_source_open(out) == 0) {
        char block[4096];
        for (zip_int64_t got = zip_source_read(out, block, sizeof block); got > 0;
             got = zip_source_read(out, block, sizeof block)) {
            whole.append(block, static_cast<std::size_t>(got));
        }
        zip_source_close(out);
    }
    zip_source_free(out);
    zip_error_fini(&error);
    return whole;
}

// Row 1 holds two shared-string cells, indexes 0 and 1. Row 2 holds four numbers with styles 1 to
// 4, which match the xf entries Styles writes after the default one.
const std::string kCells =
    "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c></row>"
    "<row r=\"2\"><c r=\"A2\" s=\"1\"><v>833833</v></c><c r=\"B2\" s=\"2\"><v>45639.5</v></c>"
    "<c r=\"C2\" s=\"3\"><v>-1234.5</v></c><c r=\"D2\" s=\"4\"><v>0.00012</v></c></row>";

// Every part except the worksheet body, the shared strings and the styles is fixed. The
// relationships point the workbook at those three parts, so each mode changes only one of them.
std::string Xlsx(const std::string& sheet, const std::string& strings, const std::string& styles) {
    return Zipped({
        {"[Content_Types].xml", "<Types/>"},
        {"xl/workbook.xml",
         "<workbook xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
         "<sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<Relationships><Relationship Id=\"rId1\" Type=\"x/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
         "<Relationship Id=\"rId2\" Type=\"x/sharedStrings\" Target=\"sharedStrings.xml\"/>"
         "<Relationship Id=\"rId3\" Type=\"x/styles\" Target=\"styles.xml\"/></Relationships>"},
        {"xl/worksheets/sheet1.xml", "<worksheet><sheetData>" + sheet + "</sheetData></worksheet>"},
        {"xl/sharedStrings.xml", strings},
        {"xl/styles.xml", styles},
    });
}

// A format code for each style of the cells above, from the fuzzed bytes.
std::string Styles(std::string_view bytes) {
    // Style 0 keeps built-in format 0; the format ids start at 164, where custom number formats
    // begin in .xlsx.
    std::string styles = "<styleSheet><numFmts>";
    std::string xfs = "<cellXfs><xf numFmtId=\"0\"/>";
    std::size_t id = 164;
    // Takes at most four newline-separated codes, with ids 164 to 167. Because the test is `<=`,
    // empty input still yields one empty code. For "a\nb" the codes are "a" (164) and "b" (165);
    // start then becomes 4, which ends the loop.
    for (std::size_t start = 0; start <= bytes.size() && id < 168; ++id) {
        const std::size_t end = std::min(bytes.find('\n', start), bytes.size());
        std::string code;
        for (const char c : bytes.substr(start, end - start)) {
            // Escapes the characters that would break the attribute and drops control bytes; bytes
            // at or above 0x80 pass through unchanged.
            if (c == '&')
                code += "&amp;";
            else if (c == '<')
                code += "&lt;";
            else if (c == '"')
                code += "&quot;";
            else if (static_cast<unsigned char>(c) >= 0x20)
                code += c;
        }
        styles += "<numFmt numFmtId=\"" + std::to_string(id) + "\" formatCode=\"" + code + "\"/>";
        xfs += "<xf numFmtId=\"" + std::to_string(id) + "\"/>";
        start = end + 1;
    }
    return styles + "</numFmts>" + xfs + "</cellXfs></styleSheet>";
}

// Opens an .ods content part with the office, table and text namespaces declared, so the fuzzed
// text lands inside office:spreadsheet.
const char kOdsStart[] =
    "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
    "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
    "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body><office:spreadsheet>";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string text(bytes);
    std::string file;
    // The first byte modulo 6 picks what is fuzzed: the whole file, the sheet data, the shared
    // strings, the format codes, an .ods body, or ShowNumber alone. Its high bit is read
    // separately below.
    switch (data[0] % 6) {
        case 0:
            file = text;
            break;
        case 1:
            file = Xlsx(text, "<sst><si><t>Profile</t></si><si><t>Name</t></si></sst>", Styles("0000000"));
            break;
        case 2:
            file = Xlsx(kCells, text, Styles("0"));
            break;
        case 3:
            file = Xlsx(kCells, "<sst><si><t>Profile</t></si><si><t>Name</t></si></sst>", Styles(bytes));
            break;
        case 4:
            file = Zipped(
                {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                 {"content.xml", kOdsStart + text + "</office:spreadsheet></office:body></office:document-content>"}});
            break;
        case 5: {
            // A number under a format code, shown straight.
            if (bytes.size() < sizeof(double)) return 0;
            double value = 0;
            std::memcpy(&value, bytes.data(), sizeof value);
            // The bytes after the double are the format code; the first byte's high bit is passed
            // as the flag.
            const std::string shown = kolvane::ShowNumber(value, bytes.substr(sizeof value), data[0] & 0x80);
            // Output stays under 4096 plus twice the input length, so no format code can make the
            // text grow without bound.
            Check(shown.size() < 4096 + 2 * bytes.size());
            return 0;
        }
    }
    // Small limits keep each run fast and its memory bounded. `columns` keeps its default value
    // and is still checked below.
    kolvane::WorkbookLimits limits;
    limits.fileBytes = 1 << 20;
    limits.partBytes = 8 << 20;
    limits.sharedBytes = 1 << 20;
    limits.cellBytes = 8 << 20;
    limits.cellText = 1 << 16;
    limits.rows = 100000;
    try {
        std::uint64_t last = 0;
        const auto sheets = kolvane::ReadWorkbookSheet(
            file, data[0] & 0x80 ? "Trailing" : "",
            [&](std::uint64_t number, std::vector<std::string>& cells) {
                // Row numbers rise strictly and stay within the row limit. A row is never empty
                // and never ends in an empty cell.
                Check(number > last && number <= limits.rows);
                last = number;
                Check(!cells.empty() && cells.size() <= limits.columns && !cells.back().empty());
                for (const auto& cell : cells) Check(cell.size() <= limits.cellText);
            },
            {}, limits);
        Check(sheets.read.empty() || !sheets.names.empty());
    } catch (const kolvane::WorkbookError& error) {
        const std::string_view message = error.what();
        Check(!message.empty() && message.find('\n') == std::string_view::npos, message);
    }
    return 0;
}
