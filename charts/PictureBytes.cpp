/*
 * Renders one paint callback onto three targets: a raster image, that image's PNG bytes, or an SVG
 * drawing. Each target gets the font set first and a paint rectangle at the origin sized in
 * device-independent pixels, so one chart routine draws identically on all three.
 */
#include "charts/PictureBytes.h"

#include <QBuffer>
#include <QPainter>
#include <QSvgGenerator>

namespace kolvane {

QImage PictureImage(QSize size, qreal pixelRatio, const QFont& font, const PaintPicture& paint) {
    // The image holds size times pixelRatio physical pixels, so 400×300 at ratio 2 is 800×600. The
    // device pixel ratio set next lets paint keep working in the 400×300 logical units.
    QImage image(size * pixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pixelRatio);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    paint(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

QByteArray PngBytes(QSize size, qreal pixelRatio, const QFont& font, const PaintPicture& paint) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    PictureImage(size, pixelRatio, font, paint).save(&buffer, "PNG");
    return bytes;
}

QByteArray SvgBytes(QSize size, const QString& title, const QString& description, const QFont& font,
                    const PaintPicture& paint) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(size);
    generator.setViewBox(QRect(QPoint(0, 0), size));
    generator.setTitle(title);
    generator.setDescription(description);
    QPainter painter(&generator);
    painter.setFont(font);
    paint(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    // Ending the painter finishes the SVG document in the buffer before its bytes are returned.
    painter.end();
    return bytes;
}

}  // namespace kolvane
