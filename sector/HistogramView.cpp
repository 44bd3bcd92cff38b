#include "sector/HistogramView.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>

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

QImage HistogramView::Picture(QSize size, qreal pixelRatio) const {
    QImage image(size * pixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pixelRatio);
    image.fill(Qt::white);
    if (histogram_) {
        QPainter painter(&image);
        painter.setFont(font());
        PaintHistogram(painter, QRectF(QPointF(0, 0), QSizeF(size)), *histogram_, title_, separators_);
    }
    return image;
}

QByteArray HistogramView::Png() const {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    Picture(kPictureSize, 2).save(&buffer, "PNG");
    return bytes;
}

QByteArray HistogramView::Svg() const {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(kPictureSize);
    generator.setViewBox(QRect(QPoint(0, 0), kPictureSize));
    generator.setTitle(title_);
    generator.setDescription(accessibleDescription());
    if (histogram_) {
        QPainter painter(&generator);
        painter.setFont(font());
        PaintHistogram(painter, QRectF(QPointF(0, 0), QSizeF(kPictureSize)), *histogram_, title_, separators_);
    }
    return bytes;
}

}  // namespace kolvane
