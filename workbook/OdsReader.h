#pragma once

#include "workbook/WorkbookReader.h"
#include "workbook/XmlStream.h"

#include <string_view>

namespace kolvane {

// Reads an OpenDocument spreadsheet's body (content.xml of an .ods, or a
// whole .fods) for ReadWorkbookSheet: each sheet's name, and the rows of
// the one asked for. A cell is read as the file says it is shown, its
// paragraphs one line each; a cell with no shown text by its value.
WorkbookSheets ReadOdsSheets(XmlStream& xml, WorkbookKind kind, std::string_view sheet, const SheetRowSink& sink,
                             const WorkbookLimits& limits);

}  // namespace kolvane
