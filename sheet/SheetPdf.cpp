#include "sheet/SheetPdf.h"

#include "sheet/SheetPainter.h"

#include <QBuffer>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>

namespace kolvane {
namespace {

constexpr double kMarginMillimetres = 15;

}  // namespace

QPageSize::PageSizeId LocalePaper() {
    return QLocale::system().measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter : QPageSize::A4;
}

QPageLayout SheetPageLayout(QPageSize::PageSizeId paper) {
    return {QPageSize(paper), QPageLayout::Portrait,
            QMarginsF(kMarginMillimetres, kMarginMillimetres, kMarginMillimetres, kMarginMillimetres),
            QPageLayout::Millimeter};
}

SheetPdf RenderSheetPdf(const Sheet& sheet, const QPageLayout& pageLayout, const Progress& progress) {
    SheetPdf pdf;
    QBuffer buffer(&pdf.bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageLayout(pageLayout);
    writer.setTitle(sheet.documentTitle);
    writer.setCreator(QStringLiteral("Kolvane"));
    QPainter painter(&writer);
    try {
        pdf.pages = PaintSheet(painter, writer, sheet, progress);
    } catch (...) {
        painter.end();
        throw;
    }
    painter.end();
    return pdf;
}

}  // namespace kolvane
