#pragma once

#include "workbook/WorkbookReader.h"
#include "workbook/ZipArchive.h"

#include <string_view>

namespace kolvane {

// Reads a sheet of an Office Open XML workbook (.xlsx) for
// ReadWorkbookSheet: the workbook part and its relationships name the
// sheets; the shared strings and the cell styles' number formats are read
// before the sheet's rows, each number shown through its style's format.
WorkbookSheets ReadXlsxSheet(const ZipArchive& zip, std::string_view sheet, const SheetRowSink& sink,
                             const SheetProgress& progress, const WorkbookLimits& limits);

}  // namespace kolvane
