// The sheet's layout of odd names: whatever names a table holds (any bytes
// read as UTF-8: right-to-left scripts, combining marks, emoji, control
// characters, words of any length), the sheet laid out on A4 has its
// columns within the width and every piece inside its page's content, each
// row and block once and in order; or it is refused because a page is too
// small for a piece. Its pages are painted (into a PDF file in memory) so
// that Qt's text layout meets every name as the sheet sets it.
#include "batch/TableEconomies.h"
#include "batch/WorldFile.h"
#include "batch/WorldTable.h"
#include "sheet/SheetContent.h"
#include "sheet/SheetLayout.h"
#include "sheet/SheetPdf.h"
#include "sheet/SheetSource.h"
#include "sheet/SheetStyle.h"

#include <QDate>
#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

void Check(bool holds) {
    if (!holds) std::abort();
}

// A table of the names, one world each, every cell quoted.
kolvane::WorldFile TableOf(std::string_view names) {
    std::string text = "Name,Profile,Codes,Remarks\r\n";
    const char* profiles[] = {"766A500", "8A7C934", "A867533", "0000000"};
    std::size_t row = 0;
    std::size_t start = 0;
    for (std::size_t at = 0; at <= names.size() && row < 8; ++at) {
        if (at < names.size() && names[at] != '\n') continue;
        std::string name;
        for (const char c : names.substr(start, at - start)) name += c == '"' ? std::string("\"\"") : std::string(1, c);
        text += "\"" + name + "\"," + profiles[row % 4] + ",\"Ag,Ri\",\"" + name + " 165.375\"\r\n";
        start = at + 1;
        ++row;
    }
    kolvane::WorldTableReader reader(',', {}, "names.csv");
    reader.Feed(text);
    reader.Finish();
    kolvane::WorldFile table;
    table.path = "names.csv";
    table.format = kolvane::InputFormat::Csv;
    table.header = reader.Header();
    table.columns = table.header;
    table.rows = reader.TakeRows();
    return table;
}

}  // namespace

// Fontconfig's configuration and caches, which Qt's font database takes, live
// until the process ends: not the sheet's leaks.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const kolvane::SheetKind kind = (data[0] & 1) != 0 ? kolvane::SheetKind::Handout : kolvane::SheetKind::Referee;
    const kolvane::WorldFile table = TableOf(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    const kolvane::TableEconomies economies = kolvane::RollEconomies(table.rows, 1105, 1);
    const kolvane::SheetSource source =
        kolvane::SheetSourceOf(table, economies, kolvane::FileOrder(table), QDate(2026, 1, 1));
    if (source.worlds.empty()) return 0;
    kolvane::SheetOptions options;
    options.kind = kind;
    options.map = false;
    const kolvane::Sheet sheet =
        kolvane::BuildSheet(source, options, kolvane::NumberSeparators::English(), kolvane::NoProgress);
    const QPageLayout page = kolvane::SheetPageLayout(QPageSize::A4);
    const QSizeF area = page.paintRect(QPageLayout::Point).size();
    try {
        const kolvane::SheetLayout layout = kolvane::LayOutSheet(sheet, kolvane::SheetStyle::Standard(), area);
        // Each part of a table split across its columns fits the width,
        // and every part shows every row once, in order.
        Check(!layout.tableParts.empty());
        for (const kolvane::TableColumns& part : layout.tableParts) {
            double columns = 0;
            for (const double width : part.width) {
                Check(width >= 0);
                columns += width;
            }
            Check(columns <= area.width() + 0.5);
        }
        std::vector<std::size_t> nextRows(layout.tableParts.size(), 0);
        std::size_t nextBlock = 0;
        for (const kolvane::SheetPage& sheetPage : layout.pages) {
            for (const kolvane::Piece& piece : sheetPage.pieces) {
                Check(piece.top >= layout.contentTop - 0.01);
                Check(piece.top + piece.height <= layout.contentBottom + 0.01);
                Check(piece.left >= 0 && piece.left + piece.width <= area.width() + 0.01);
                if (piece.kind == kolvane::Piece::Kind::TableRow) {
                    Check(piece.part < nextRows.size());
                    Check(piece.index == nextRows[piece.part]++);
                }
                if (piece.kind == kolvane::Piece::Kind::WorldBlock) Check(piece.index == nextBlock++);
            }
        }
        for (const std::size_t rows : nextRows) Check(rows == sheet.summary.rows.size());
        Check(nextBlock == sheet.worlds.size());
        const kolvane::SheetPdf pdf = kolvane::RenderSheetPdf(sheet, page, kolvane::NoProgress);
        Check(pdf.pages == static_cast<int>(layout.pages.size()));
    } catch (const kolvane::SheetDoesNotFit&) {
        // A name too long for any page (its block or its row): said, never cut.
    }
    return 0;
}
