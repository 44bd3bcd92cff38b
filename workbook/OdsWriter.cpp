/*
 * Writes one table as an .ods archive built in memory with libxml2's text writer and libzip. Begin
 * writes the header row and AddRow writes each data row into a temporary stream, while
 * ColumnWidths tracks each column's text. content.xml needs its column styles before its rows, so
 * only Finish, once all rows are in, can write it. Finish closes the row stream, writes the styles
 * and columns, copies the waiting rows in, adds the closing tags, and packs that with the other
 * parts through OdsArchive. Calls go Begin once, then AddRow for each row, then Finish once.
 */
#include "workbook/SheetWriter.h"
#include "workbook/SheetWriting.h"
#include "workbook/WorkbookError.h"

#include <libxml/xmlwriter.h>
#include <zip.h>

#include <cstdio>
#include <functional>

namespace kolvane {
namespace {

// The most a sheet of LibreOffice Calc holds.
constexpr std::size_t kMostRows = 1048576;
// Only the header is checked against this, in Begin; AddRow checks rows alone.
constexpr std::size_t kMostColumns = 16384;
// Column widths from ColumnWidths are multiplied by this: 10 becomes "2.100cm".
constexpr double kCentimetresPerCharacter = 0.21;
// Written as the stored mimetype part and as the root entry's media type in the manifest.
constexpr const char* kMime = "application/vnd.oasis.opendocument.spreadsheet";

struct Namespace {
    const char* prefix;
    const char* uri;
};
// The root element of each part declares all of these through Namespaces(), whether the part uses
// them or not.
constexpr Namespace kNamespaces[] = {
    {"office", "urn:oasis:names:tc:opendocument:xmlns:office:1.0"},
    {"style", "urn:oasis:names:tc:opendocument:xmlns:style:1.0"},
    {"text", "urn:oasis:names:tc:opendocument:xmlns:text:1.0"},
    {"table", "urn:oasis:names:tc:opendocument:xmlns:table:1.0"},
    {"fo", "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"},
    {"number", "urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0"},
    {"config", "urn:oasis:names:tc:opendocument:xmlns:config:1.0"},
    {"meta", "urn:oasis:names:tc:opendocument:xmlns:meta:1.0"},
};

// libxml2 takes its strings as xmlChar pointers; this only reinterprets the bytes.
const xmlChar* X(const char* text) {
    return reinterpret_cast<const xmlChar*>(text);
}

// libxml2's writer with checked calls, into a stream or into memory.
class Xml {
public:
    // Writes to the given stream; buffer_ stays null, so End hands back an empty string.
    explicit Xml(std::FILE* file) {
        xmlOutputBufferPtr output = xmlOutputBufferCreateFile(file, nullptr);
        writer_ = output ? xmlNewTextWriter(output) : nullptr;
        Start();
    }
    // Writes into a libxml2 memory buffer, which End returns.
    Xml() {
        buffer_ = xmlBufferCreate();
        writer_ = buffer_ ? xmlNewTextWriterMemory(buffer_, 0) : nullptr;
        Start();
    }
    // The writer goes first, since it writes into buffer_.
    ~Xml() {
        if (writer_) xmlFreeTextWriter(writer_);
        if (buffer_) xmlBufferFree(buffer_);
    }
    Xml(const Xml&) = delete;
    Xml& operator=(const Xml&) = delete;

    void Open(const char* name) { Check(xmlTextWriterStartElement(writer_, X(name))); }
    void Close() { Check(xmlTextWriterEndElement(writer_)); }
    void Attribute(const char* name, const std::string& value) {
        Check(xmlTextWriterWriteAttribute(writer_, X(name), X(value.c_str())));
    }
    // Empty text writes nothing; the copy gives libxml2 the terminated string that a string_view
    // lacks.
    void Text(std::string_view text) {
        if (text.empty()) return;
        const std::string copy(text);
        Check(xmlTextWriterWriteString(writer_, X(copy.c_str())));
    }
    // An element with attributes and nothing inside.
    void Empty(const char* name, std::initializer_list<std::pair<const char*, std::string>> attributes) {
        Open(name);
        for (const auto& [key, value] : attributes) Attribute(key, value);
        Close();
    }
    // Also marks every part as OpenDocument version 1.3.
    void Namespaces() {
        for (const auto& [prefix, uri] : kNamespaces) Attribute(("xmlns:" + std::string(prefix)).c_str(), uri);
        Attribute("office:version", "1.3");
    }
    // Writes without escaping. Called with empty text, as Content() does, it only makes the writer
    // finish a pending start tag.
    void Raw(std::string_view text) {
        Check(xmlTextWriterWriteRawLen(writer_, X(std::string(text).c_str()), static_cast<int>(text.size())));
    }
    void Flush() { Check(xmlTextWriterFlush(writer_)); }
    // Ends the document and hands back what was written into memory.
    std::string End() {
        // Ends any elements still open, then flushes; for a stream writer the bytes stay in the
        // stream.
        Check(xmlTextWriterEndDocument(writer_));
        Check(xmlTextWriterFlush(writer_));
        if (!buffer_) return {};
        return std::string(reinterpret_cast<const char*>(xmlBufferContent(buffer_)),
                           static_cast<std::size_t>(xmlBufferLength(buffer_)));
    }

private:
    void Start() {
        // Both constructors end here, so an Xml that could not get a writer or write its
        // declaration throws instead of existing.
        if (!writer_) throw WorkbookError(WorkbookFault::TooLarge, "the workbook's XML could not be started");
        Check(xmlTextWriterStartDocument(writer_, nullptr, "UTF-8", nullptr));
    }
    static void Check(int status) {
        // libxml2 reports failure as a negative status, and every such failure becomes a TooLarge
        // error.
        if (status < 0) throw WorkbookError(WorkbookFault::TooLarge, "the workbook's XML could not be written");
    }

    xmlTextWriterPtr writer_ = nullptr;
    xmlBufferPtr buffer_ = nullptr;
};

// A cell's text as paragraphs: one per line, a tab and a run of blanks as
// the elements that keep them (XML would fold blanks into one).
void WriteParagraphs(Xml& xml, std::string_view text) {
    // Each pass writes one line as a text:p and stops after the line that reaches the end, so
    // empty text gives one empty paragraph and "a\n" gives two.
    std::size_t start = 0;
    while (true) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = text.substr(start, end - start);
        xml.Open("text:p");
        std::size_t at = 0;
        std::size_t plain = 0;
        while (at < line.size()) {
            const char c = line[at];
            // Text before the tab is written first, then the tab element; plain then moves past
            // it.
            if (c == '\t') {
                xml.Text(line.substr(plain, at - plain));
                xml.Empty("text:tab", {});
                plain = ++at;
            } else if (c == ' ' &&
                       (at == 0 || (at + 1 < line.size() && line[at + 1] == ' ') || at + 1 == line.size())) {
                // One blank among letters stays as it is; others are counted.
                std::size_t run = at;
                while (run < line.size() && line[run] == ' ') ++run;
                // Blanks reach this branch at the start of a line, before another blank, or at a
                // line's end. "a  b" writes "a " as text, then text:s with c="1", then "b". A
                // leading run keeps nothing as text, and a single trailing blank stays as text
                // with no count.
                const bool keepFirst = at > 0;
                xml.Text(line.substr(plain, at - plain + (keepFirst ? 1 : 0)));
                const std::size_t counted = run - at - (keepFirst ? 1 : 0);
                if (counted > 0) xml.Empty("text:s", {{"text:c", std::to_string(counted)}});
                plain = at = run;
            } else {
                ++at;
            }
        }
        // The rest of the line after the last tab or counted run.
        xml.Text(line.substr(plain));
        xml.Close();
        if (end == text.size()) break;
        start = end + 1;
    }
}

std::string NumberAttribute(double value) {
    char buffer[64];
    // %.17g gives enough digits to read back the same double, so 0.1 is written as
    // 0.10000000000000001.
    std::snprintf(buffer, sizeof buffer, "%.17g", value);
    return buffer;
}

// Packs the parts into an .ods archive in memory: the mimetype first and
// stored, as OpenDocument asks, so a reader can tell the kind at a glance.
class OdsArchive {
public:
    // zip_source_keep holds an extra reference on the buffer source, so it outlives zip_close and
    // Bytes can read the finished archive from it.
    OdsArchive() {
        zip_error_t error;
        zip_error_init(&error);
        output_ = zip_source_buffer_create(nullptr, 0, 0, &error);
        if (output_) zip_source_keep(output_);
        zip_ = output_ ? zip_open_from_source(output_, ZIP_TRUNCATE, &error) : nullptr;
        zip_error_fini(&error);
        if (!zip_) Fail("the archive could not be started");
    }
    ~OdsArchive() {
        // Discards only an archive still open; Bytes sets zip_ to null once it has closed it.
        if (zip_) zip_discard(zip_);
        // Drops the reference taken by zip_source_keep.
        if (output_) zip_source_free(output_);
    }
    OdsArchive(const OdsArchive&) = delete;
    OdsArchive& operator=(const OdsArchive&) = delete;

    void Add(const char* name, std::string bytes, bool stored = false) {
        parts_.push_back(std::move(bytes));
        const std::string& kept = parts_.back();
        // libzip neither copies nor frees these bytes and reads them only at zip_close.
        zip_source_t* source = zip_source_buffer(zip_, kept.data(), kept.size(), 0);
        Place(name, source, stored);
    }
    // A part from a stream, which the archive closes.
    void Add(const char* name, std::FILE* file) {
        // Flushed and rewound so libzip reads the whole stream from its start; -1 means up to its
        // end.
        std::fflush(file);
        std::rewind(file);
        Place(name, zip_source_filep(zip_, file, 0, -1), false);
    }
    std::string Bytes() {
        // zip_close writes the archive into output_, with entries in the order they were added, so
        // the mimetype comes first.
        if (zip_close(zip_) != 0) Fail(std::string("the archive could not be closed (") + zip_strerror(zip_) + ")");
        zip_ = nullptr;
        std::string bytes;
        if (zip_source_open(output_) != 0) Fail("the archive could not be read back");
        char block[1 << 16];
        for (zip_int64_t got = zip_source_read(output_, block, sizeof block); got > 0;
             got = zip_source_read(output_, block, sizeof block)) {
            bytes.append(block, static_cast<std::size_t>(got));
        }
        zip_source_close(output_);
        return bytes;
    }

private:
    void Place(const char* name, zip_source_t* source, bool stored) {
        if (!source) Fail("a part could not be added");
        // Entry names are flagged as UTF-8.
        const zip_int64_t index = zip_file_add(zip_, name, source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // A failed zip_file_add does not take the source, so it is freed here.
            zip_source_free(source);
            Fail("a part could not be added");
        }
        if (stored) zip_set_file_compression(zip_, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    }
    [[noreturn]] static void Fail(const std::string& what) { throw WorkbookError(WorkbookFault::TooLarge, what); }

    zip_source_t* output_ = nullptr;
    zip_t* zip_ = nullptr;
    std::vector<std::string> parts_;  // kept until the archive is closed
};

class OdsWriter final : public SheetWriter {
public:
    // The rows wait in a temporary stream under a holder element, because content.xml needs column
    // widths before its rows and the widths are known only once every row is in.
    explicit OdsWriter(std::string sheetName) : sheetName_(std::move(sheetName)), rowsFile_(AnonymousFile()) {
        rows_ = std::make_unique<Xml>(rowsFile_);
        rows_->Open("rows");  // only to hold the rows; cut off when the part is put together
    }
    ~OdsWriter() override {
        // The writer goes before the stream it writes to is closed.
        rows_.reset();
        if (rowsFile_) std::fclose(rowsFile_);
    }

    void Begin(const std::vector<std::string>& header, const std::vector<NumberLook>& looks) override {
        if (header.size() > kMostColumns) {
            throw WorkbookError(WorkbookFault::TooLarge, "the table has " + std::to_string(header.size()) +
                                                             " columns; an .ods sheet holds at most 16,384");
        }
        looks_ = looks;
        // The header is row 0 and styled ceHeader; its text also counts toward the column widths.
        rows_->Open("table:table-row");
        for (std::size_t column = 0; column < header.size(); ++column) {
            CheckCellText(header[column], CellPlace(0, column));
            widths_.Add(column, header[column]);
            rows_->Open("table:table-cell");
            rows_->Attribute("table:style-name", "ceHeader");
            rows_->Attribute("office:value-type", "string");
            WriteParagraphs(*rows_, header[column]);
            rows_->Close();
        }
        rows_->Close();
        row_ = 1;
    }

    void AddRow(const std::vector<SheetCell>& cells) override {
        // row_ counts the header, so it is 1 after Begin and the last row allowed is 1,048,575:
        // the header and 1,048,575 data rows fill the sheet.
        if (row_ >= kMostRows) {
            throw WorkbookError(WorkbookFault::TooLarge, "the table has more rows than the 1,048,576 a sheet holds");
        }
        rows_->Open("table:table-row");
        for (std::size_t column = 0; column < cells.size(); ++column) {
            const SheetCell& cell = cells[column];
            rows_->Open("table:table-cell");
            // A number keeps its value in office:value and the caller's shown text in the
            // paragraphs; ceNumber plus the look index names the cell style written for that look.
            if (cell.kind == SheetCell::Kind::Number) {
                rows_->Attribute("table:style-name", "ceNumber" + std::to_string(cell.look));
                rows_->Attribute("office:value-type", "float");
                rows_->Attribute("office:value", NumberAttribute(cell.number));
                WriteParagraphs(*rows_, cell.text);
                widths_.Add(column, cell.text);
            } else if (cell.kind == SheetCell::Kind::Text && !cell.text.empty()) {
                CheckCellText(cell.text, CellPlace(row_, column));
                rows_->Attribute("table:style-name", "ceText");
                rows_->Attribute("office:value-type", "string");
                WriteParagraphs(*rows_, cell.text);
                widths_.Add(column, cell.text);
            }
            // A cell of any other kind, or with empty text, stays a bare table-cell, so later
            // cells keep their columns.
            rows_->Close();
        }
        rows_->Close();
        ++row_;
    }

    std::string Finish() override {
        // The order matters: the holder is closed and the document ended, then the writer is
        // freed, before Content reads the stream back.
        rows_->Close();
        rows_->End();
        rows_.reset();
        OdsArchive archive;
        // Added first and stored uncompressed.
        archive.Add("mimetype", kMime, true);
        // Content returns a stream, which this overload hands to the archive to close.
        archive.Add("content.xml", Content());
        archive.Add("styles.xml", Styles());
        archive.Add("settings.xml", Settings());
        archive.Add("meta.xml", Meta());
        archive.Add("META-INF/manifest.xml", Manifest());
        return archive.Bytes();
    }

private:
    // content.xml: the styles of this sheet's cells and columns, then its
    // rows, copied from where they waited without their holder element.
    std::FILE* Content() {
        // Built in a stream of its own, since the rows are copied in after this head.
        std::FILE* content = AnonymousFile();
        {
            // Scoped so this writer has flushed and is gone before CopyRows and fwrite add to the
            // same stream.
            Xml xml(content);
            xml.Open("office:document-content");
            xml.Namespaces();
            WriteAutomaticStyles(xml);
            xml.Open("office:body");
            xml.Open("office:spreadsheet");
            xml.Open("table:table");
            xml.Attribute("table:name", sheetName_);
            // One column element for each measured column, named co0, co1 and so on, matching the
            // style names WriteAutomaticStyles gives.
            const std::vector<double> widths = widths_.Widths();
            for (std::size_t column = 0; column < widths.size(); ++column) {
                xml.Empty("table:table-column", {{"table:style-name", "co" + std::to_string(column)}});
            }
            // The rows go here, after the table's start tag is closed.
            xml.Raw("");
            xml.Flush();
        }
        CopyRows(content);
        // Closes by hand the four elements opened above, since their writer is already gone.
        constexpr std::string_view kClosing =
            "</table:table></office:spreadsheet></office:body></office:document-content>\n";
        std::fwrite(kClosing.data(), 1, kClosing.size(), content);
        return content;
    }

    // The rows' XML between their holder's start tag and its end tag.
    // Copied a block at a time: a long table's rows are never all in memory.
    void CopyRows(std::FILE* into) {
        // Flushed so the size and the reads see everything the row writer wrote.
        std::fflush(rowsFile_);
        std::fseek(rowsFile_, 0, SEEK_END);
        const long size = std::ftell(rowsFile_);
        constexpr long kEnds = 256;  // room for the holder's start tag, and for its end tag
        std::string head(static_cast<std::size_t>(std::min(size, kEnds)), '\0');
        std::rewind(rowsFile_);
        head.resize(std::fread(head.data(), 1, head.size(), rowsFile_));
        std::string tail(static_cast<std::size_t>(std::min(size, kEnds)), '\0');
        std::fseek(rowsFile_, size - static_cast<long>(tail.size()), SEEK_SET);
        tail.resize(std::fread(tail.data(), 1, tail.size(), rowsFile_));
        // Start is just past the '>' of the holder's start tag, searched after the XML declaration
        // at the head.
        const long start = static_cast<long>(head.find('>', head.find("<rows")) + 1);
        // End is where "</rows>" begins. With size 10,000 and the tag at 240 in a 256-byte tail,
        // end is 10,000 - 16 = 9,984.
        const long end = size - static_cast<long>(tail.size() - tail.rfind("</rows>"));
        std::fseek(rowsFile_, start, SEEK_SET);
        char block[1 << 16];
        // Copies 64 KiB at a time; a short read ends the copy.
        for (long left = end - start; left > 0;) {
            const std::size_t got =
                std::fread(block, 1, static_cast<std::size_t>(std::min<long>(left, sizeof block)), rowsFile_);
            if (got == 0) break;
            std::fwrite(block, 1, got, into);
            left -= static_cast<long>(got);
        }
    }

    void WriteAutomaticStyles(Xml& xml) {
        xml.Open("office:automatic-styles");
        // The same widths as the column elements in Content, so each co name they use has a style
        // here.
        const std::vector<double> widths = widths_.Widths();
        for (std::size_t column = 0; column < widths.size(); ++column) {
            xml.Open("style:style");
            xml.Attribute("style:name", "co" + std::to_string(column));
            xml.Attribute("style:family", "table-column");
            char width[32];
            std::snprintf(width, sizeof width, "%.3fcm", widths[column] * kCentimetresPerCharacter);
            xml.Empty("style:table-column-properties", {{"style:column-width", width}});
            xml.Close();
        }
        // NText shows a cell's content as text; ceText uses it.
        xml.Open("number:text-style");
        xml.Attribute("style:name", "NText");
        xml.Empty("number:text-content", {});
        xml.Close();
        for (std::size_t look = 0; look < looks_.size(); ++look) {
            // A General look gets no number style, and its cell style below names none.
            if (looks_[look].general) continue;
            xml.Open("number:number-style");
            xml.Attribute("style:name", "N" + std::to_string(look));
            // A look with maxDecimals 2, minDecimals 0 and grouping on writes decimal-places 2,
            // min-decimal-places 0 and grouping true.
            xml.Empty("number:number", {{"number:decimal-places", std::to_string(looks_[look].maxDecimals)},
                                        {"number:min-decimal-places", std::to_string(looks_[look].minDecimals)},
                                        {"number:min-integer-digits", "1"},
                                        {"number:grouping", looks_[look].grouping ? "true" : "false"}});
            xml.Close();
        }
        // ceHeader is bold in Western, Asian and complex scripts alike.
        xml.Open("style:style");
        xml.Attribute("style:name", "ceHeader");
        xml.Attribute("style:family", "table-cell");
        xml.Empty(
            "style:text-properties",
            {{"fo:font-weight", "bold"}, {"style:font-weight-asian", "bold"}, {"style:font-weight-complex", "bold"}});
        xml.Close();
        xml.Empty("style:style",
                  {{"style:name", "ceText"}, {"style:family", "table-cell"}, {"style:data-style-name", "NText"}});
        for (std::size_t look = 0; look < looks_.size(); ++look) {
            xml.Open("style:style");
            xml.Attribute("style:name", "ceNumber" + std::to_string(look));
            xml.Attribute("style:family", "table-cell");
            if (!looks_[look].general) xml.Attribute("style:data-style-name", "N" + std::to_string(look));
            xml.Close();
        }
        xml.Close();
    }

    // styles.xml holds only a Default cell style.
    std::string Styles() {
        Xml xml;
        xml.Open("office:document-styles");
        xml.Namespaces();
        xml.Open("office:styles");
        xml.Empty("style:style", {{"style:name", "Default"}, {"style:family", "table-cell"}});
        xml.Close();
        xml.Close();
        return xml.End();
    }

    // The view: the header row frozen above the rest.
    std::string Settings() {
        Xml xml;
        xml.Open("office:document-settings");
        xml.Namespaces();
        xml.Open("office:settings");
        xml.Open("config:config-item-set");
        xml.Attribute("config:name", "ooo:view-settings");
        xml.Open("config:config-item-map-indexed");
        xml.Attribute("config:name", "Views");
        xml.Open("config:config-item-map-entry");
        Item(xml, "ViewId", "string", "view1");
        xml.Open("config:config-item-map-named");
        xml.Attribute("config:name", "Tables");
        xml.Open("config:config-item-map-entry");
        // Keyed by sheetName_, which must match the table:name in content.xml for these settings
        // to apply to the sheet.
        xml.Attribute("config:name", sheetName_);
        Item(xml, "HorizontalSplitMode", "short", "0");
        Item(xml, "VerticalSplitMode", "short", "2");
        Item(xml, "HorizontalSplitPosition", "int", "0");
        Item(xml, "VerticalSplitPosition", "int", "1");
        Item(xml, "ActiveSplitRange", "short", "2");
        Item(xml, "PositionLeft", "int", "0");
        Item(xml, "PositionRight", "int", "0");
        Item(xml, "PositionTop", "int", "0");
        Item(xml, "PositionBottom", "int", "1");
        xml.Close();
        xml.Close();
        // The sheet shown on opening.
        Item(xml, "ActiveTable", "string", sheetName_);
        xml.Close();
        xml.Close();
        xml.Close();
        xml.Close();
        xml.Close();
        return xml.End();
    }

    // One named, typed config item, with the value as its text.
    static void Item(Xml& xml, const char* name, const char* type, const std::string& value) {
        xml.Open("config:config-item");
        xml.Attribute("config:name", name);
        xml.Attribute("config:type", type);
        xml.Text(value);
        xml.Close();
    }

    // meta.xml names only the generator.
    std::string Meta() {
        Xml xml;
        xml.Open("office:document-meta");
        xml.Namespaces();
        xml.Open("office:meta");
        xml.Open("meta:generator");
        xml.Text("Kolvane");
        xml.Close();
        xml.Close();
        xml.Close();
        return xml.End();
    }

    // Lists the root with the spreadsheet media type, then the four XML parts; the mimetype part
    // itself is not listed.
    std::string Manifest() {
        Xml xml;
        xml.Open("manifest:manifest");
        xml.Attribute("xmlns:manifest", "urn:oasis:names:tc:opendocument:xmlns:manifest:1.0");
        xml.Attribute("manifest:version", "1.3");
        xml.Empty("manifest:file-entry",
                  {{"manifest:full-path", "/"}, {"manifest:version", "1.3"}, {"manifest:media-type", kMime}});
        for (const char* part : {"content.xml", "styles.xml", "settings.xml", "meta.xml"}) {
            xml.Empty("manifest:file-entry", {{"manifest:full-path", part}, {"manifest:media-type", "text/xml"}});
        }
        xml.Close();
        return xml.End();
    }

    std::string sheetName_;
    // Opened in the constructor and closed in the destructor; holds the rows from Begin and AddRow
    // until Finish.
    std::FILE* rowsFile_;
    // Null after Finish.
    std::unique_ptr<Xml> rows_;
    std::vector<NumberLook> looks_;
    ColumnWidths widths_;
    // The next row's number, with the header as 0.
    std::size_t row_ = 0;
};

}  // namespace

// Callers use the writer only through SheetWriter: Begin, then AddRow for each row, then Finish.
std::unique_ptr<SheetWriter> MakeOdsWriter(std::string sheetName) {
    return std::make_unique<OdsWriter>(std::move(sheetName));
}

}  // namespace kolvane
