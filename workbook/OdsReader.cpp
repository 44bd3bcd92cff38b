/*
 * Turns an OpenDocument spreadsheet's XML into the rows of one sheet, pulling events from
 * XmlStream one at a time. ReadOdsSheets walks the document and records every table's name. It
 * hands the chosen table to ReadTable, which goes down through row groups to ReadRow. ReadRow
 * gives each cell to CellText, which gathers paragraphs through AppendParagraph or falls back to
 * ValueText. Each reader is entered just after its element's Start event and returns after the
 * matching End, counting depth so that nested elements balance; a Done event inside any of them
 * means the file stops partway through.
 */
#include "workbook/OdsReader.h"

#include "workbook/NumberFormatCode.h"
#include "workbook/SheetRows.h"
#include "workbook/WorkbookError.h"

#include <charconv>
#include <cstdlib>

namespace kolvane {
namespace {

// Elements are matched by namespace URI, not by prefix, so a file may bind these namespaces to any
// prefix it likes.
constexpr std::string_view kOffice = "urn:oasis:names:tc:opendocument:xmlns:office:1.0";
constexpr std::string_view kTable = "urn:oasis:names:tc:opendocument:xmlns:table:1.0";
constexpr std::string_view kText = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";

// True when the current element has this local name in this namespace; the name is compared first.
bool Is(const XmlStream& xml, std::string_view ns, std::string_view name) {
    return xml.Name() == name && xml.Namespace() == ns;
}

// A repeat count: 1 when absent or not a number.
std::uint64_t Repeats(const XmlStream& xml, std::string_view attribute) {
    const auto text = xml.Attribute(attribute, kTable);
    std::uint64_t count = 1;
    // from_chars takes a leading number, so "3x" counts 3. A missing, unreadable or zero count
    // falls back to 1, so a repeated element always stands for at least one row or cell.
    if (!text || std::from_chars(text->data(), text->data() + text->size(), count).ec != std::errc() || count == 0) {
        return 1;
    }
    return count;
}

// The text of a paragraph: its characters and spans; runs of spaces,
// tabs and line breaks as elements of their own. Notes (annotations) are
// not the cell's text. A cell's text past `limit` is refused as it grows.
void AppendParagraph(XmlStream& xml, std::string& text, std::uint64_t limit) {
    // Entered just after the paragraph's Start, so depth 1 is the paragraph itself. Each nested
    // Start other than a skipped note raises it, so the loop ends on the paragraph's own End.
    int depth = 1;
    while (depth > 0) {
        // Checked before each event, so the text may pass the limit by one event's worth before it
        // is refused.
        if (text.size() > limit) TooLarge("one of its cells holds more than " + std::to_string(limit) + " bytes");
        switch (xml.Next()) {
            case XmlStream::Event::Start:
                if (Is(xml, kOffice, "annotation")) {
                    // SkipElement consumes the note through its End, so depth is not raised for
                    // it.
                    xml.SkipElement();
                } else if (Is(xml, kText, "s")) {
                    const auto count = xml.Attribute("c", kText);
                    std::uint64_t spaces = 1;
                    // A missing or unreadable c leaves one space; text:s with c="3" adds three.
                    if (count) std::from_chars(count->data(), count->data() + count->size(), spaces);
                    // A cell is never this wide; more is a damaged or hostile file.
                    text.append(static_cast<std::size_t>(std::min<std::uint64_t>(spaces, 1024)), ' ');
                    // Raised like any other element, so that element's End event balances it.
                    ++depth;
                } else if (Is(xml, kText, "tab")) {
                    text += '\t';
                    ++depth;
                } else if (Is(xml, kText, "line-break")) {
                    text += '\n';
                    ++depth;
                } else {
                    // Other elements, spans among them, are entered rather than skipped, so their
                    // text is kept.
                    ++depth;
                }
                break;
            case XmlStream::Event::End:
                --depth;
                break;
            case XmlStream::Event::Text:
                text += xml.Text();
                break;
            case XmlStream::Event::Done:
                throw WorkbookError(WorkbookFault::Broken, "its sheet ends in the middle of a cell");
        }
    }
}

// A cell's value as its attributes give it, for a file that does not say
// how the cell is shown.
std::string ValueText(const XmlStream& xml) {
    // Reads the cell's Start attributes. CellText calls this before it moves on, while these
    // attributes still belong to the current element.
    const auto type = xml.Attribute("value-type", kOffice);
    if (!type) return {};
    // Numbers of these three kinds all show in General form, whatever their type: a percentage
    // with value 0.25 shows "0.25".
    if (*type == "float" || *type == "percentage" || *type == "currency") {
        const auto value = xml.Attribute("value", kOffice);
        if (!value) return {};
        const std::string number(*value);
        // strtod needs a terminated string, hence the copy; text it cannot read gives 0.
        return GeneralNumber(std::strtod(number.c_str(), nullptr));
    }
    // Any other value type, string included, is read from string-value.
    const auto value = *type == "date"      ? xml.Attribute("date-value", kOffice)
                       : *type == "time"    ? xml.Attribute("time-value", kOffice)
                       : *type == "boolean" ? xml.Attribute("boolean-value", kOffice)
                                            : xml.Attribute("string-value", kOffice);
    if (!value) return {};
    // Only "true" gives TRUE; any other boolean value gives FALSE.
    if (*type == "boolean") return *value == "true" ? "TRUE" : "FALSE";
    return std::string(*value);
}

// A cell's text from its Start to its End: the paragraphs as shown, one
// line each.
std::string CellText(XmlStream& xml, std::uint64_t limit) {
    // Taken before the first Next(), which moves the stream off the cell's Start and its
    // attributes.
    const std::string fallback = ValueText(xml);
    std::string text;
    bool paragraph = false;
    int depth = 1;
    while (depth > 0) {
        switch (xml.Next()) {
            case XmlStream::Event::Start:
                // Paragraphs and headings alike. The second and each later one starts on a new
                // line, so two paragraphs "a" and "b" give "a\nb".
                if (Is(xml, kText, "p") || Is(xml, kText, "h")) {
                    if (paragraph) text += '\n';
                    paragraph = true;
                    AppendParagraph(xml, text, limit);
                } else {
                    // A note, a picture, a table within the cell: not its text.
                    xml.SkipElement();
                }
                break;
            case XmlStream::Event::End:
                --depth;
                break;
            case XmlStream::Event::Text:
                break;
            case XmlStream::Event::Done:
                throw WorkbookError(WorkbookFault::Broken, "its sheet ends in the middle of a cell");
        }
    }
    // The fallback is used only when the cell holds no paragraph at all; an empty paragraph gives
    // empty text, not the value.
    return paragraph ? text : fallback;
}

// Columns count from 0, and every cell, empty or not, advances the column by its repeat count, so
// later cells keep their places.
void ReadRow(XmlStream& xml, SheetRows& rows, std::uint64_t number, const WorkbookLimits& limits) {
    // Read on the row's Start, before the cells move the stream; EndRow is then told how many
    // times the row repeats.
    const std::uint64_t times = Repeats(xml, "number-rows-repeated");
    rows.StartRow(number);
    std::uint64_t column = 0;
    int depth = 1;
    while (depth > 0) {
        switch (xml.Next()) {
            case XmlStream::Event::Start:
                if (Is(xml, kTable, "table-cell") || Is(xml, kTable, "covered-table-cell")) {
                    // Taken before CellText moves the stream past the cell's Start.
                    const std::uint64_t repeats = Repeats(xml, "number-columns-repeated");
                    std::string text = CellText(xml, limits.cellText);
                    if (!text.empty()) {
                        // Comes before the copy loop, so a count past the column limit reaches
                        // SetCell at the limit before any copies are made.
                        if (repeats > limits.columns) rows.SetCell(limits.columns, text);  // refused
                        // A cell at column 2 repeated 3 times with text "x" fills columns 3 and 4
                        // here, then column 2 below, and the column becomes 5. The moved text goes
                        // last because the copies need it.
                        for (std::uint64_t copy = 1; copy < repeats; ++copy) rows.SetCell(column + copy, text);
                        rows.SetCell(column, std::move(text));
                    }
                    column += repeats;
                } else {
                    // Anything else in a row is passed over whole.
                    xml.SkipElement();
                }
                break;
            case XmlStream::Event::End:
                --depth;
                break;
            case XmlStream::Event::Text:
                break;
            case XmlStream::Event::Done:
                throw WorkbookError(WorkbookFault::Broken, "its sheet ends in the middle of a row");
        }
    }
    rows.EndRow(times);
}

// The rows of a table, wherever they stand in it (in header rows, in
// groups); a table inside a cell is not the sheet's.
void ReadTable(XmlStream& xml, SheetRows& rows, const WorkbookLimits& limits) {
    // Rows number from 1, and each row advances next by its repeat count: a row at 1 repeated 4
    // times makes the next row 5.
    std::uint64_t next = 1;
    int depth = 1;
    while (depth > 0) {
        switch (xml.Next()) {
            case XmlStream::Event::Start:
                if (Is(xml, kTable, "table-row")) {
                    // Read here as well as in ReadRow, because once ReadRow returns the stream has
                    // left the row's Start.
                    const std::uint64_t times = Repeats(xml, "number-rows-repeated");
                    ReadRow(xml, rows, next, limits);
                    next += times;
                } else if (Is(xml, kTable, "table-header-rows") || Is(xml, kTable, "table-rows") ||
                           Is(xml, kTable, "table-row-group")) {
                    // These containers are entered rather than skipped, so their rows are read in
                    // document order; their End events lower depth again.
                    ++depth;
                } else {
                    // Columns, nested tables and anything else in the table are skipped whole.
                    xml.SkipElement();
                }
                break;
            case XmlStream::Event::End:
                --depth;
                break;
            case XmlStream::Event::Text:
                break;
            case XmlStream::Event::Done:
                throw WorkbookError(WorkbookFault::Broken, "its sheet ends before its table does");
        }
    }
}

}  // namespace

WorkbookSheets ReadOdsSheets(XmlStream& xml, WorkbookKind kind, std::string_view sheet, const SheetRowSink& sink,
                             const WorkbookLimits& limits) {
    WorkbookSheets sheets;
    sheets.kind = kind;
    bool found = false;
    bool spreadsheet = false;
    SheetRows rows(sink, limits);
    while (true) {
        // Only Start events steer the walk. Elements not named below are entered, so
        // office:document-content and office:body lead down to the tables.
        const XmlStream::Event event = xml.Next();
        if (event == XmlStream::Event::Done) break;
        if (event != XmlStream::Event::Start) continue;
        if (Is(xml, kOffice, "spreadsheet")) {
            // Tables count only once this element has been seen; a table before it is not taken as
            // a sheet.
            spreadsheet = true;
        } else if (Is(xml, kOffice, "text") || Is(xml, kOffice, "drawing") || Is(xml, kOffice, "presentation")) {
            // A text, drawing or presentation body ends the read at once.
            throw WorkbookError(WorkbookFault::Unsupported,
                                "it is an OpenDocument " +
                                    std::string(xml.Name() == "text" ? "text document" : "drawing") +
                                    ", not a spreadsheet");
        } else if (Is(xml, kTable, "table") && spreadsheet) {
            // A table with no name is recorded as empty text.
            std::string name(xml.Attribute("name", kTable).value_or(""));
            sheets.names.push_back(name);
            // An empty sheet argument takes the first table. With duplicate names only the first
            // match is read; later tables are skipped, but their names are still recorded.
            if (!found && (sheet.empty() || name == sheet)) {
                found = true;
                sheets.read = std::move(name);
                ReadTable(xml, rows, limits);
            } else {
                xml.SkipElement();
            }
        } else if (Is(xml, kOffice, "styles") || Is(xml, kOffice, "automatic-styles") ||
                   Is(xml, kOffice, "master-styles") || Is(xml, kOffice, "settings") || Is(xml, kOffice, "meta") ||
                   Is(xml, kOffice, "scripts") || Is(xml, kOffice, "font-face-decls")) {
            xml.SkipElement();
        }
    }
    if (!spreadsheet) throw WorkbookError(WorkbookFault::Broken, "it holds no spreadsheet");
    if (!found) {
        if (sheet.empty()) throw WorkbookError(WorkbookFault::Broken, "its spreadsheet has no sheet");
        // The error carries every table name found in the whole stream, since the walk runs to
        // Done before this check.
        throw WorkbookError(WorkbookFault::NoSuchSheet, "it has no sheet named '" + std::string(sheet) + "'",
                            sheets.names);
    }
    return sheets;
}

}  // namespace kolvane
