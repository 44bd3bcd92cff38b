#include "sheet/SheetPdf.h"

#include "sheet/SheetPainter.h"

#include <QBuffer>
#include <QIODevice>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>

#include <exception>
#include <memory>
#include <string_view>

namespace kolvane {
namespace {

constexpr double kMarginMillimetres = 15;

// The PDF writer's bytes passed on to a sink. The writer does not look at
// whether a write failed, so the failure is kept here to be thrown later.
class SinkDevice final : public QIODevice {
public:
    explicit SinkDevice(ByteSink& sink) : sink_(sink) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }
    bool isSequential() const override { return true; }
    bool Failed() const { return failure_ != nullptr; }
    void ThrowFailure() const {
        if (failure_) std::rethrow_exception(failure_);
    }

protected:
    qint64 readData(char* /*data*/, qint64 /*size*/) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        if (failure_) return -1;
        try {
            sink_.Write(std::string_view(data, static_cast<std::size_t>(size)));
        } catch (const OutputError&) {
            failure_ = std::current_exception();
            return -1;
        }
        return size;
    }

private:
    ByteSink& sink_;
    std::exception_ptr failure_;
};

// Ends the painting, which writes the last page and the file's tail. Should
// that fail (out of memory), the painter and the writer are abandoned rather
// than destroyed: their destructors would end the painting again, and a
// second failure inside a destructor would abort the program.
void EndPainting(std::unique_ptr<QPainter>& painter, std::unique_ptr<QPdfWriter>& writer) {
    try {
        painter->end();
    } catch (...) {
        static_cast<void>(painter.release());
        static_cast<void>(writer.release());
        throw;
    }
}

int PaintPdf(QIODevice& device, const Sheet& sheet, const QPageLayout& pageLayout, const Progress& progress) {
    auto writer = std::make_unique<QPdfWriter>(&device);
    writer->setPageLayout(pageLayout);
    writer->setTitle(sheet.documentTitle);
    writer->setCreator(QStringLiteral("Kolvane"));
    auto painter = std::make_unique<QPainter>(writer.get());
    int pages = 0;
    try {
        pages = PaintSheet(*painter, *writer, sheet, progress);
    } catch (...) {
        // What stopped the painting is what is told, not a failure to end it.
        try {
            EndPainting(painter, writer);
        } catch (...) {
        }
        throw;
    }
    EndPainting(painter, writer);
    return pages;
}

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
    pdf.pages = PaintPdf(buffer, sheet, pageLayout, progress);
    return pdf;
}

int WriteSheetPdf(ByteSink& sink, const Sheet& sheet, const QPageLayout& pageLayout, const Progress& progress) {
    SinkDevice device(sink);
    int pages = 0;
    try {
        pages = PaintPdf(device, sheet, pageLayout, [&](std::uint64_t done, std::uint64_t total) {
            return !device.Failed() && progress(done, total);
        });
    } catch (const Cancelled&) {
        device.ThrowFailure();
        throw;
    }
    // The last page and the file's tail are written when the painter ends.
    device.ThrowFailure();
    return pages;
}

}  // namespace kolvane
