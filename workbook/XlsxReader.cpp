/*
 * Reads one sheet of an .xlsx zip archive as rows of shown text. ReadXlsxSheet starts from the
 * root relationships to find the workbook part, which gives the sheet names, their parts, the 1904
 * date flag and the paths of the shared strings and styles. The whole shared-string table and each
 * cell style's number format code are then held in memory. Only after that is the chosen sheet's
 * XML streamed through SheetReader into SheetRows, which passes the rows on to the sink. Every
 * part is read through XmlStream, one event at a time, with a byte bound on each zip entry.
 */
#include "workbook/XlsxReader.h"

#include "workbook/NumberFormatCode.h"
#include "workbook/SheetRows.h"
#include "workbook/WorkbookError.h"
#include "workbook/XmlStream.h"

#include <charconv>
#include <cstdlib>
#include <map>
#include <optional>
#include <vector>

namespace kolvane {
namespace {

// The parts of a workbook are small but for its sheets and shared strings.
constexpr std::uint64_t kSmallPart = std::uint64_t{64} << 20;
// The most bytes a sheet read pulls from its entry at once, so progress is checked often; sixteen
// of these (1 MiB) pass between reports.
constexpr std::size_t kBlock = std::size_t{1} << 16;

// Throws the fault for a file whose content is malformed, as opposed to one that is too large or
// unsupported.
[[noreturn]] void Broken(const std::string& what) {
    throw WorkbookError(WorkbookFault::Broken, what);
}

// An XML stream over an entry of the archive.
class PartStream {
public:
    // The entry has to exist before xml_ is built, because xml_'s reader calls entry_; declaring
    // entry_ first in the class gives that order. `limit` is the bound handed to ZipArchive::Open.
    PartStream(const ZipArchive& zip, const std::string& name, std::uint64_t limit)
        : entry_(zip.Open(name, limit)),
          xml_([this](char* into, std::size_t room) { return entry_->Read(into, room); }, name) {}
    XmlStream& Xml() { return xml_; }
    std::uint64_t Unpacked() const { return entry_->Unpacked(); }

private:
    // Owned here and kept alive for as long as xml_ may pull bytes from it.
    std::unique_ptr<ZipArchive::Entry> entry_;
    XmlStream xml_;
};

// A missing attribute, or one with no leading digits, gives nullopt; from_chars reads only the
// leading digits, so "12x" gives 12.
std::optional<std::uint64_t> Whole(std::optional<std::string_view> text) {
    std::uint64_t value = 0;
    if (!text || std::from_chars(text->data(), text->data() + text->size(), value).ec != std::errc()) {
        return std::nullopt;
    }
    return value;
}

// A part's path from a relationship's target, relative to the part that names it.
std::string Resolve(const std::string& from, std::string_view target) {
    // Example, from "xl/workbook.xml": "/xl/styles.xml" gives "xl/styles.xml",
    // "worksheets/sheet1.xml" gives "xl/worksheets/sheet1.xml", and "../a.xml" gives "a.xml".
    if (target.starts_with('/')) return std::string(target.substr(1));
    // This is the folder of `from` with its slash kept, or empty for a part at the root, because
    // rfind's npos plus 1 is 0.
    std::string folder = from.substr(0, from.rfind('/') + 1);
    // For each "../", the trailing slash is dropped first so rfind finds the slash one level up.
    while (target.starts_with("../")) {
        target.remove_prefix(3);
        if (!folder.empty()) folder.pop_back();
        folder = folder.substr(0, folder.rfind('/') + 1);
    }
    return folder + std::string(target);
}

// "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels", and the root "" gives "_rels/.rels".
std::string RelationshipsOf(const std::string& part) {
    const auto slash = part.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
    const std::string file = slash == std::string::npos ? part : part.substr(slash + 1);
    return folder + "_rels/" + file + ".rels";
}

struct Relationship {
    std::string type;  // the last part of its type URI: "worksheet", "sharedStrings"
    std::string target;
};

// Maps each relationship Id to its type and resolved target. A part with no .rels file gives an
// empty map; when Ids repeat, the last one wins.
std::map<std::string, Relationship> ReadRelationships(const ZipArchive& zip, const std::string& part) {
    std::map<std::string, Relationship> relationships;
    const std::string name = RelationshipsOf(part);
    if (!zip.Has(name)) return relationships;
    PartStream stream(zip, name, kSmallPart);
    XmlStream& xml = stream.Xml();
    for (auto event = xml.Next(); event != XmlStream::Event::Done; event = xml.Next()) {
        if (event != XmlStream::Event::Start || xml.Name() != "Relationship") continue;
        const auto id = xml.Attribute("Id");
        const auto type = xml.Attribute("Type");
        const auto target = xml.Attribute("Target");
        // Relationships with any attribute missing, and external targets (links outside the
        // archive), are left out.
        if (!id || !type || !target || xml.Attribute("TargetMode") == "External") continue;
        // The type keeps only what follows its last '/', which is what the callers compare
        // against.
        relationships[std::string(*id)] = {std::string(type->substr(type->rfind('/') + 1)), Resolve(part, *target)};
    }
    return relationships;
}

// "_x000D_" stands for a character XML cannot hold as it is; "_x005F_" for
// the underscore that would start one.
std::string Unescaped(std::string text) {
    // Text with no "_x" is returned unchanged, with no copy made.
    if (text.find("_x") == std::string::npos) return text;
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned code = 0;
        // Only an underscore, 'x', exactly four hex digits and a closing underscore count.
        // Anything else, such as "_x12_", is copied as it is.
        if (text[i] == '_' && i + 6 < text.size() && text[i + 1] == 'x' && text[i + 6] == '_' &&
            std::from_chars(text.data() + i + 2, text.data() + i + 6, code, 16).ptr == text.data() + i + 6) {
            // The code of a character of the Basic Multilingual Plane, as UTF-8.
            if (code < 0x80) {
                out += static_cast<char>(code);
            } else if (code < 0x800) {
                out += static_cast<char>(0xC0 | (code >> 6));
                out += static_cast<char>(0x80 | (code & 0x3F));
            } else {
                out += static_cast<char>(0xE0 | (code >> 12));
                out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
                out += static_cast<char>(0x80 | (code & 0x3F));
            }
            // Together with the loop's ++i, this moves past all seven characters of the escape.
            i += 6;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The text of a string item (<si>, <is>) from its Start to its End: its
// <t> and its runs' <t>, without the phonetic guides of East Asian text.
std::string StringItem(XmlStream& xml, std::uint64_t limit) {
    // The caller has already consumed the item's Start. Its End brings depth to 0 and ends the
    // loop, so the stream is left just past the item.
    std::string text;
    // Depth counts open elements inside the item, starting from the item itself.
    int depth = 1;
    bool inText = false;
    while (depth > 0) {
        switch (xml.Next()) {
            case XmlStream::Event::Start:
                if (xml.Name() == "rPh" || xml.Name() == "phoneticPr") {
                    xml.SkipElement();
                } else {
                    // Any other Start, such as <r> or <rPr>, turns text collection off until the
                    // next <t>.
                    inText = xml.Name() == "t";
                    ++depth;
                }
                break;
            case XmlStream::Event::End:
                // Every End closes the current <t>, so text between runs is not gathered.
                inText = false;
                --depth;
                break;
            case XmlStream::Event::Text:
                if (inText) text += xml.Text();
                // Checked after each text event, so one item that is too long throws before the
                // rest of it is read.
                if (text.size() > limit)
                    TooLarge("one of its cells holds more than " + std::to_string(limit) + " bytes");
                break;
            case XmlStream::Event::Done:
                Broken("a text of it ends early");
        }
    }
    return Unescaped(std::move(text));
}

// An empty name or a missing part gives an empty table. After that, any cell of type "s" fails as
// broken.
std::vector<std::string> ReadSharedStrings(const ZipArchive& zip, const std::string& name,
                                           const WorkbookLimits& limits) {
    std::vector<std::string> strings;
    // Each string is counted as its bytes plus one std::string object, so a table of many short
    // strings still reaches sharedBytes.
    if (name.empty() || !zip.Has(name)) return strings;
    PartStream stream(zip, name, limits.partBytes);
    XmlStream& xml = stream.Xml();
    std::uint64_t held = 0;
    for (auto event = xml.Next(); event != XmlStream::Event::Done; event = xml.Next()) {
        if (event != XmlStream::Event::Start || xml.Name() != "si") continue;
        strings.push_back(StringItem(xml, limits.cellText));
        held += strings.back().size() + sizeof(std::string);
        if (held > limits.sharedBytes) {
            TooLarge("its shared-string table holds more than " + std::to_string(limits.sharedBytes >> 20) + " MiB");
        }
    }
    return strings;
}

// The number format of each cell style (cellXfs), as a format code.
std::vector<std::string> ReadCellFormats(const ZipArchive& zip, const std::string& name) {
    // The result's index is the cell's style index (the "s" attribute), because each xf inside
    // cellXfs is appended in its order.
    std::vector<std::string> formats;
    if (name.empty() || !zip.Has(name)) return formats;
    PartStream stream(zip, name, kSmallPart);
    XmlStream& xml = stream.Xml();
    // Custom codes are looked up as each xf is met, so only numFmt elements that come before
    // cellXfs count.
    std::map<std::uint64_t, std::string> custom;
    bool inCellXfs = false;
    for (auto event = xml.Next(); event != XmlStream::Event::Done; event = xml.Next()) {
        // After cellXfs ends, xf elements (those of cellStyleXfs, for example) are not taken as
        // cell styles.
        if (event == XmlStream::Event::End && xml.Name() == "cellXfs") inCellXfs = false;
        if (event != XmlStream::Event::Start) continue;
        if (xml.Name() == "numFmt") {
            const auto id = Whole(xml.Attribute("numFmtId"));
            const auto code = xml.Attribute("formatCode");
            if (id && code) custom[*id] = *code;
        } else if (xml.Name() == "cellXfs") {
            inCellXfs = true;
        } else if (xml.Name() == "xf" && inCellXfs) {
            // An xf without a readable numFmtId uses format 0. An id with no custom code gets the
            // built-in code for that id.
            const std::uint64_t id = Whole(xml.Attribute("numFmtId")).value_or(0);
            const auto found = custom.find(id);
            formats.emplace_back(found != custom.end() ? found->second
                                                       : std::string(BuiltInFormatCode(static_cast<unsigned>(id))));
            // This skips the xf's children, such as alignment, together with its End.
            xml.SkipElement();
        }
    }
    return formats;
}

// A cell reference's column ("B7" is 1), counting from 0.
std::optional<std::uint64_t> ColumnOf(std::string_view reference) {
    // Letters run base 26 with A as 1 and no zero: "AA" is 1*26+1 = 27, which gives column 26.
    // Lower case counts the same as upper case.
    std::uint64_t column = 0;
    std::size_t letters = 0;
    for (const char c : reference) {
        if (c >= 'A' && c <= 'Z') {
            column = column * 26 + static_cast<std::uint64_t>(c - 'A' + 1);
        } else if (c >= 'a' && c <= 'z') {
            column = column * 26 + static_cast<std::uint64_t>(c - 'a' + 1);
        } else {
            break;
        }
        // Five or more letters, or a reference with no letters at first, gives nullopt; the caller
        // then keeps its running column.
        if (++letters > 4) return std::nullopt;
    }
    if (letters == 0) return std::nullopt;
    return column - 1;
}

// names and targets are parallel: entry i of each belongs to the same sheet, in workbook order.
struct Workbook {
    std::string part;
    std::vector<std::string> names;
    std::vector<std::string> targets;  // each sheet's part
    bool date1904 = false;
    std::string sharedStrings, styles;
};

// Finds the workbook part through the root relationships, then reads its own relationships and its
// sheet list.
Workbook ReadWorkbookPart(const ZipArchive& zip) {
    Workbook book;
    for (const auto& [id, relationship] : ReadRelationships(zip, "")) {
        if (relationship.type == "officeDocument") book.part = relationship.target;
    }
    // An archive without an officeDocument relationship falls back to the usual path.
    if (book.part.empty()) book.part = "xl/workbook.xml";
    if (!zip.Has(book.part)) {
        // A binary workbook's part has this name, so the message can say what the file is and what
        // to do with it.
        if (zip.Has("xl/workbook.bin")) {
            throw WorkbookError(WorkbookFault::Unsupported,
                                "it is an Excel binary workbook (.xlsb), which is not read; save it as .xlsx, .ods or "
                                ".csv");
        }
        Broken("it has no workbook part");
    }
    const auto relationships = ReadRelationships(zip, book.part);
    for (const auto& [id, relationship] : relationships) {
        if (relationship.type == "sharedStrings") book.sharedStrings = relationship.target;
        if (relationship.type == "styles") book.styles = relationship.target;
    }
    PartStream stream(zip, book.part, kSmallPart);
    XmlStream& xml = stream.Xml();
    for (auto event = xml.Next(); event != XmlStream::Event::Done; event = xml.Next()) {
        if (event != XmlStream::Event::Start) continue;
        if (xml.Name() == "workbookPr") {
            const auto date1904 = xml.Attribute("date1904");
            // Only "1" and "true" turn the flag on; a missing attribute leaves it off.
            book.date1904 = date1904 == "1" || date1904 == "true";
        } else if (xml.Name() == "sheet") {
            const auto name = xml.Attribute("name");
            const auto id = xml.Attribute("id");
            // A sheet whose id names no relationship, or which has no name, is dropped from both
            // lists, so the lists stay the same length.
            const auto found = id ? relationships.find(std::string(*id)) : relationships.end();
            if (!name || found == relationships.end()) continue;
            book.names.emplace_back(*name);
            book.targets.push_back(found->second.target);
        }
    }
    return book;
}

// Streams a sheet's XML into SheetRows, resolving each cell's value against the shared strings and
// cell formats, which the caller owns and must keep alive.
class SheetReader {
public:
    SheetReader(const std::vector<std::string>& strings, const std::vector<std::string>& formats, bool date1904,
                SheetRows& rows, std::uint64_t cellText)
        : strings_(strings), formats_(formats), date1904_(date1904), rows_(rows), cellText_(cellText) {}

    void Read(XmlStream& xml) {
        // The number the next row takes when it has no "r" attribute: one past the row before.
        std::uint64_t next = 1;
        for (auto event = xml.Next(); event != XmlStream::Event::Done; event = xml.Next()) {
            if (event != XmlStream::Event::Start) continue;
            if (xml.Name() == "row") {
                // Rows that hold nothing may be absent from the file, so numbers can jump, for
                // example from 3 to 9.
                const std::uint64_t number = Whole(xml.Attribute("r")).value_or(next);
                // A repeated row number also fails here. After row 3, next is 4, so a second row 3
                // is out of order.
                if (number < next) Broken("its sheet's rows are out of order at row " + std::to_string(number));
                ReadRow(xml, number);
                next = number + 1;
            } else if (xml.Name() != "worksheet" && xml.Name() != "sheetData") {
                // Elements other than the worksheet and sheetData wrappers (cols, mergeCells, and
                // so on) are skipped whole, so their children are never taken for rows.
                xml.SkipElement();
            }
        }
    }

private:
    // Called just after a row's Start, and returns just past its End. Every StartRow is matched by
    // one EndRow, unless this throws.
    void ReadRow(XmlStream& xml, std::uint64_t number) {
        rows_.StartRow(number);
        std::uint64_t column = 0;
        // ReadCell consumes each cell through its End and SkipElement does the same for other
        // children, so only the row's own End brings depth down.
        int depth = 1;
        while (depth > 0) {
            switch (xml.Next()) {
                case XmlStream::Event::Start:
                    if (xml.Name() == "c") {
                        const auto reference = xml.Attribute("r");
                        // A cell without a reference, or with one that cannot be read, goes in the
                        // column after the one before it; the first such cell goes in column 0.
                        if (reference) column = ColumnOf(*reference).value_or(column);
                        rows_.SetCell(column, ReadCell(xml));
                        ++column;
                    } else {
                        xml.SkipElement();
                    }
                    break;
                case XmlStream::Event::End:
                    --depth;
                    break;
                case XmlStream::Event::Text:
                    break;
                case XmlStream::Event::Done:
                    Broken("its sheet ends in the middle of a row");
            }
        }
        rows_.EndRow();
    }

    // A cell from its Start to its End, as it is shown.
    std::string ReadCell(XmlStream& xml) {
        // A cell without a "t" attribute is a number, and one without an "s" attribute uses style
        // 0.
        const std::string type(xml.Attribute("t").value_or("n"));
        const std::uint64_t style = Whole(xml.Attribute("s")).value_or(0);
        std::string value;
        std::string inline_;
        bool inValue = false;
        int depth = 1;
        while (depth > 0) {
            switch (xml.Next()) {
                case XmlStream::Event::Start:
                    if (xml.Name() == "is") {
                        // StringItem consumes the <is> through its End, so depth here stays the
                        // same.
                        inline_ = StringItem(xml, cellText_);
                    } else if (xml.Name() == "v") {
                        inValue = true;
                        ++depth;
                    } else {
                        // This covers the formula and anything else; only the last value in <v> is
                        // shown.
                        xml.SkipElement();  // the formula, its extensions
                    }
                    break;
                case XmlStream::Event::End:
                    inValue = false;
                    --depth;
                    break;
                case XmlStream::Event::Text:
                    if (inValue) value += xml.Text();
                    if (value.size() > cellText_) {
                        TooLarge("one of its cells holds more than " + std::to_string(cellText_) + " bytes");
                    }
                    break;
                case XmlStream::Event::Done:
                    Broken("its sheet ends in the middle of a cell");
            }
        }
        // Types are tried in this order: inline text, shared text, formula text, boolean, then
        // error, date and empty values, which are returned as written. What remains is parsed as a
        // number.
        if (type == "inlineStr") return inline_;
        if (type == "s") {
            const auto index = Whole(value);
            if (!index || *index >= strings_.size()) Broken("a cell names a shared text it does not have");
            return strings_[*index];
        }
        if (type == "str") return Unescaped(std::move(value));
        // A boolean's "1" shows as TRUE, an empty value as nothing, and any other value as FALSE.
        if (type == "b") return value == "1" ? "TRUE" : value.empty() ? "" : "FALSE";
        if (type == "e" || type == "d" || value.empty()) return value;
        char* end = nullptr;
        const double number = std::strtod(value.c_str(), &end);
        // A value that strtod cannot start to parse is shown as it was written.
        if (end == value.c_str()) return value;
        // A style index beyond the table uses the General format.
        const std::string& code = style < formats_.size() ? formats_[style] : std::string("General");
        return ShowNumber(number, code, date1904_);
    }

    const std::vector<std::string>& strings_;
    const std::vector<std::string>& formats_;
    bool date1904_;
    SheetRows& rows_;
    std::uint64_t cellText_;
};

}  // namespace

WorkbookSheets ReadXlsxSheet(const ZipArchive& zip, std::string_view sheet, const SheetRowSink& sink,
                             const SheetProgress& progress, const WorkbookLimits& limits) {
    // Names the sheets before anything large is read, so an unknown sheet name fails early.
    const Workbook book = ReadWorkbookPart(zip);
    WorkbookSheets sheets{.kind = WorkbookKind::Xlsx, .names = book.names, .read = {}};
    std::size_t index = 0;
    // A sheet is found by exact name, and the first match is used. With no name given, index 0,
    // the first sheet, is read.
    if (!sheet.empty()) {
        while (index < book.names.size() && book.names[index] != sheet) ++index;
        if (index == book.names.size()) {
            throw WorkbookError(WorkbookFault::NoSuchSheet, "it has no sheet named '" + std::string(sheet) + "'",
                                book.names);
        }
    } else if (book.names.empty()) {
        Broken("it has no sheet");
    }
    // Here index is valid: with a name, it was found; without one, names is not empty.
    sheets.read = book.names[index];
    // The whole shared-string table is held before the sheet starts, because any cell may name any
    // entry.
    const std::vector<std::string> strings = ReadSharedStrings(zip, book.sharedStrings, limits);
    const std::vector<std::string> formats = ReadCellFormats(zip, book.styles);
    SheetRows rows(sink, limits);
    const std::string& part = book.targets[index];
    // The size the archive states for the part is the progress total. It is raised to what has
    // been unpacked so far, so done never passes total.
    const std::uint64_t size = zip.StatedSize(part);
    auto entry = zip.Open(part, limits.partBytes);
    std::uint64_t reported = 0;
    XmlStream xml(
        [&](char* into, std::size_t room) {
            // Capping each read at kBlock keeps the unpacked count checked at least every 64 KiB,
            // whatever room the parser offers.
            const std::size_t got = entry->Read(into, std::min(room, kBlock));
            // Progress is reported once 16 blocks (1 MiB) have been unpacked since the last
            // report.
            if (progress && entry->Unpacked() - reported >= kBlock * 16) {
                reported = entry->Unpacked();
                progress(reported, std::max(size, reported));
            }
            return got;
        },
        part);
    // Runs the whole sheet. The sink gets each row as SheetRows passes it on.
    SheetReader(strings, formats, book.date1904, rows, limits.cellText).Read(xml);
    // A last report with done equal to total marks the end, even for a sheet too small to have
    // been reported on.
    if (progress) progress(entry->Unpacked(), entry->Unpacked());
    return sheets;
}

}  // namespace kolvane
