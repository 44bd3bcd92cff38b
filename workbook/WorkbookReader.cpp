/*
 * Tells what kind of file the bytes are and reads one sheet of it into rows. ReadWorkbookSheet
 * refuses files past the size limit and sniffs their start. It sends zip archives to ReadZipped
 * and flat OpenDocument XML to ReadFlat, and sends compound files to RefuseCompound, which always
 * throws. ReadZipped tells OpenDocument from .xlsx by the parts the archive holds. Both
 * OpenDocument paths stream their XML through XmlStream into ReadOdsSheets, using a read callback
 * that also reports progress.
 */
#include "workbook/WorkbookReader.h"

#include "workbook/OdsReader.h"
#include "workbook/WorkbookError.h"
#include "workbook/XlsxReader.h"
#include "workbook/XmlStream.h"
#include "workbook/ZipArchive.h"

#include <algorithm>

namespace kolvane {
namespace {

constexpr std::string_view kZipMagic = "PK\x03\x04";
constexpr std::string_view kEmptyZipMagic = "PK\x05\x06";
constexpr std::string_view kCompoundMagic = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
constexpr std::string_view kOdfOffice = "urn:oasis:names:tc:opendocument:xmlns:office:1.0";
constexpr std::string_view kSpreadsheetMime = "application/vnd.oasis.opendocument.spreadsheet";
// The most bytes fed to the XML parser per read; zipped content reports progress about every 16 of
// these, which is 1 MiB.
constexpr std::size_t kBlock = std::size_t{1} << 16;

[[noreturn]] void Unsupported(const std::string& what) {
    throw WorkbookError(WorkbookFault::Unsupported, what);
}

// A name as an OLE compound file's directory holds it: UTF-16, little-endian.
std::string Utf16Name(std::string_view name) {
    // Each byte is followed by a zero byte, so "Book" becomes B,0,o,0,o,0,k,0; this holds only for
    // ASCII names.
    std::string wide;
    for (const char c : name) {
        wide += c;
        wide += '\0';
    }
    return wide;
}

bool Holds(std::string_view file, std::string_view text) {
    return file.find(text) != std::string_view::npos;
}

// What an OLE compound file is, told by the streams its directory names:
// a workbook encrypted with a password keeps an "EncryptedPackage", an old
// Excel workbook a "Workbook" (or "Book" before Excel 97).
[[noreturn]] void RefuseCompound(std::string_view file) {
    // The search runs over the whole file's bytes, so a name anywhere in them matches. Encryption
    // is tested first, so a file holding both kinds of names is reported as password-protected.
    if (Holds(file, Utf16Name("EncryptedPackage")) || Holds(file, Utf16Name("EncryptionInfo"))) {
        Unsupported(
            "it is a workbook protected by a password, which cannot be read; open it in its spreadsheet program and "
            "save a copy without the password (as .xlsx, .ods or .csv)");
    }
    // Holds is a substring search, so "Book" also matches inside "Workbook".
    if (Holds(file, Utf16Name("Workbook")) || Holds(file, Utf16Name("Book"))) {
        Unsupported(
            "it is an Excel 97-2003 workbook (.xls), which is not read; open it in a spreadsheet program and save it "
            "as .xlsx, .ods or .csv");
    }
    Unsupported(
        "it is an Office 97-2003 document, not a workbook; save the table as .xlsx, .ods or .csv in its program");
}

// The kind of an OpenDocument file from its mimetype.
void CheckOdfMime(const std::string& mime) {
    // This is a prefix test, so anything after the spreadsheet type still passes; any other
    // mimetype throws, with text documents named apart.
    if (mime.starts_with(kSpreadsheetMime)) return;
    const bool text = mime.find("opendocument.text") != std::string::npos;
    Unsupported("it is an OpenDocument " + std::string(text ? "text document" : "file") + " (" + mime +
                "), not a spreadsheet");
}

bool IsEncryptedOdf(const ZipArchive& zip) {
    if (!zip.Has("META-INF/manifest.xml")) return false;
    // The manifest is read whole, up to 16 MiB, and any mention of encryption-data in it counts as
    // a password.
    const std::string manifest = zip.ReadWhole("META-INF/manifest.xml", std::uint64_t{16} << 20);
    return manifest.find("encryption-data") != std::string::npos;
}

WorkbookSheets ReadZipped(std::string_view file, std::string_view sheet, const SheetRowSink& row,
                          const SheetProgress& progress, const WorkbookLimits& limits) {
    const ZipArchive zip(file);
    // Either part marks OpenDocument; the mimetype is checked only when present, so an archive
    // with content.xml alone is read as .ods.
    if (zip.Has("content.xml") || zip.Has("mimetype")) {
        if (zip.Has("mimetype")) CheckOdfMime(zip.ReadWhole("mimetype", 256));
        if (IsEncryptedOdf(zip)) {
            Unsupported(
                "it is a spreadsheet protected by a password, which cannot be read; open it in its spreadsheet "
                "program and save a copy without the password");
        }
        const std::uint64_t size = zip.StatedSize("content.xml");
        auto entry = zip.Open("content.xml", limits.partBytes);
        std::uint64_t reported = 0;
        XmlStream xml(
            [&](char* into, std::size_t room) {
                const std::size_t got = entry->Read(into, std::min(room, kBlock));
                // Progress is reported only after 16 blocks more than the last report have been
                // unpacked, and the total never falls below what was unpacked.
                if (progress && entry->Unpacked() - reported >= kBlock * 16) {
                    reported = entry->Unpacked();
                    progress(reported, std::max(size, reported));
                }
                return got;
            },
            "content.xml");
        return ReadOdsSheets(xml, WorkbookKind::Ods, sheet, row, limits);
    }
    // Word and PowerPoint packages can hold these parts too, so their main parts are checked
    // before the archive is read as .xlsx.
    if (zip.Has("[Content_Types].xml") || zip.Has("xl/workbook.xml")) {
        if (zip.Has("word/document.xml")) Unsupported("it is a Word document, not a workbook");
        if (zip.Has("ppt/presentation.xml")) Unsupported("it is a PowerPoint presentation, not a workbook");
        return ReadXlsxSheet(zip, sheet, row, progress, limits);
    }
    Unsupported("it is a zip archive that holds no workbook (.ods or .xlsx)");
}

WorkbookSheets ReadFlat(std::string_view file, std::string_view sheet, const SheetRowSink& row,
                        const SheetProgress& progress, const WorkbookLimits& limits) {
    std::size_t at = 0;
    XmlStream xml(
        [&](char* into, std::size_t room) {
            // at never passes file.size(), so the subtraction cannot wrap, and once the end is
            // reached count is 0.
            const std::size_t count = std::min({room, kBlock, file.size() - at});
            std::copy_n(file.data() + at, count, into);
            at += count;
            if (progress) progress(at, file.size());
            return count;
        },
        "");
    return ReadOdsSheets(xml, WorkbookKind::FlatOds, sheet, row, limits);
}

}  // namespace

SpreadsheetBytes SniffSpreadsheet(std::string_view start) {
    if (start.starts_with(kZipMagic) || start.starts_with(kEmptyZipMagic)) return SpreadsheetBytes::Zip;
    if (start.starts_with(kCompoundMagic)) return SpreadsheetBytes::Compound;
    std::string_view text = start;
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    // An optional UTF-8 byte order mark and leading whitespace are skipped; for all-whitespace
    // text find_first_not_of gives npos, and min keeps the removal within size.
    text.remove_prefix(std::min(text.find_first_not_of(" \t\r\n"), text.size()));
    if (!text.starts_with("<?xml") && !text.starts_with("<office:document")) return SpreadsheetBytes::None;
    // The root element of a flat OpenDocument file, with its namespace.
    const auto root = text.find("<office:document");
    // Both the root element and the office namespace must appear in the bytes seen; XML without
    // them is not taken as a workbook.
    if (root == std::string_view::npos || text.find(kOdfOffice) == std::string_view::npos) {
        return SpreadsheetBytes::None;
    }
    return SpreadsheetBytes::FlatXml;
}

WorkbookSheets ReadWorkbookSheet(std::string_view file, std::string_view sheet, const SheetRowSink& row,
                                 const SheetProgress& progress, const WorkbookLimits& limits) {
    if (file.size() > limits.fileBytes) {
        throw WorkbookError(WorkbookFault::TooLarge, "it is a workbook of more than " +
                                                         std::to_string(limits.fileBytes >> 20) +
                                                         " MiB, more than a table of worlds needs");
    }
    // Only the first 4096 bytes are sniffed, so a flat file's root and namespace must appear
    // within them.
    switch (SniffSpreadsheet(file.substr(0, 4096))) {
        case SpreadsheetBytes::Zip:
            return ReadZipped(file, sheet, row, progress, limits);
        case SpreadsheetBytes::Compound:
            // RefuseCompound never returns, so this case never falls into the next.
            RefuseCompound(file);
        case SpreadsheetBytes::FlatXml:
            return ReadFlat(file, sheet, row, progress, limits);
        case SpreadsheetBytes::None:
            break;
    }
    throw WorkbookError(WorkbookFault::Broken, "it is not a workbook");
}

}  // namespace kolvane
