#pragma once

#include "batch/Progress.h"
#include "report/ByteSink.h"
#include "sheet/SheetContent.h"

#include <QByteArray>
#include <QPageLayout>
#include <QPageSize>

namespace kolvane {

// The paper a sheet is laid out on when no printer says otherwise: A4, or
// US Letter where the user's locale measures in inches; portrait, with
// margins of 15 mm.
QPageSize::PageSizeId LocalePaper();
QPageLayout SheetPageLayout(QPageSize::PageSizeId paper);

struct SheetPdf {
    QByteArray bytes;
    int pages = 0;
};

// The sheet as the bytes of a PDF file, made in memory so that saving it can
// be all or nothing. The progress counts pages; stopping it throws
// Cancelled; a page too small throws SheetDoesNotFit.
SheetPdf RenderSheetPdf(const Sheet& sheet, const QPageLayout& pageLayout, const Progress& progress);

// The same PDF file handed to `sink` as its pages are painted, so that a
// sheet of any length is never held whole. Returns the number of pages.
// Throws what RenderSheetPdf throws, and the sink's OutputError, which
// stops the painting at the next page.
int WriteSheetPdf(ByteSink& sink, const Sheet& sheet, const QPageLayout& pageLayout, const Progress& progress);

}  // namespace kolvane
