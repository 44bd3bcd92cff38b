#include "sector/HistogramView.h"

#include <QImage>
#include <QPainter>

namespace kolvane {
namespace {

// The size a saved or copied picture has, in device-independent pixels.
constexpr QSize kPictureSize(640, 400);

}  // namespace

HistogramView::HistogramView(const NumberSeparators& separators, QWidget* parent)
    : QWidget(parent), separators_(separators) {
    setObjectName(QStringLiteral("histogram"));
    setAccessibleName(QStringLiteral("Final gross world product histogram"));
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(240, 160);
    Clear(QStringLiteral("Select a world to see the spread of its economy."));
}

void HistogramView::Show(const WorldHistogram& histogram, const QString& title) {
    histogram_ = histogram;
    title_ = title;
    setAccessibleDescription(QString::fromStdString(histogram.Summary(separators_)));
    setToolTip(accessibleDescription());
    update();
}

void HistogramView::Clear(const QString& why) {
    histogram_.reset();
    empty_ = why;
    setAccessibleDescription(why);
    setToolTip(QString());
    update();
}

void HistogramView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!histogram_) {
        painter.fillRect(rect(), palette().color(QPalette::Base));
        painter.setPen(palette().color(QPalette::PlaceholderText));
        painter.drawText(rect().adjusted(8, 8, -8, -8), Qt::AlignCenter | Qt::TextWordWrap, empty_);
        return;
    }
    PaintHistogram(painter, QRectF(rect()), *histogram_, title_, separators_);
}

PaintPicture HistogramView::Painting() const {
    return [this](QPainter& painter, const QRectF& area) {
        if (histogram_) PaintHistogram(painter, area, *histogram_, title_, separators_);
    };
}

QImage HistogramView::Picture(QSize size, qreal pixelRatio) const {
    return PictureImage(size, pixelRatio, font(), Painting());
}

QByteArray HistogramView::Png() const {
    return PngBytes(kPictureSize, 2, font(), Painting());
}

QByteArray HistogramView::Svg() const {
    return SvgBytes(kPictureSize, title_, accessibleDescription(), font(), Painting());
}

}  // namespace kolvane
