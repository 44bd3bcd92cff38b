#pragma once

#include <QByteArray>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>

#include <functional>

class QPainter;

namespace kolvane {

// Draws a chart into a rectangle; the painter already has the chart's font.
using PaintPicture = std::function<void(QPainter& painter, const QRectF& area)>;

// A chart as a picture for the clipboard or a file: a white image of `size`
// device-independent pixels at a pixel ratio, or the image's PNG bytes, or
// an SVG drawing of the same size with its title and description for
// screen readers.
QImage PictureImage(QSize size, qreal pixelRatio, const QFont& font, const PaintPicture& paint);
QByteArray PngBytes(QSize size, qreal pixelRatio, const QFont& font, const PaintPicture& paint);
QByteArray SvgBytes(QSize size, const QString& title, const QString& description, const QFont& font,
                    const PaintPicture& paint);

}  // namespace kolvane
