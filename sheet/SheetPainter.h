#pragma once

#include "batch/Progress.h"
#include "sheet/SheetContent.h"

class QPagedPaintDevice;
class QPainter;

namespace kolvane {

// Paints the sheet onto a paged device (a printer, the print preview, a PDF
// writer) with a painter already begun on it: laid out for the device's own
// page layout (its paper and margins), every page with its running head and
// "page N of M". Returns the number of pages. The progress counts pages;
// stopping it throws Cancelled with the painter still active, so a
// printer can abort the job before the painter ends. Throws SheetDoesNotFit
// when the pages are too small, before anything is painted.
int PaintSheet(QPainter& painter, QPagedPaintDevice& device, const Sheet& sheet, const Progress& progress);

}  // namespace kolvane
