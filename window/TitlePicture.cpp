/*
 * Paints the title picture with QPainter: a black image, a fixed star field, a ringed world, and a
 * gold title with a subtitle and a credit line, all in device-independent coordinates that the
 * image's device pixel ratio scales. TitlePicture uses the raw prebuilt copy at ratio 1 and draws
 * the picture only on scaled screens or when that resource is unusable. The build tool also calls
 * DrawTitlePicture to make that prebuilt copy.
 */
#include "window/TitlePicture.h"

#include "window/RawPicture.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cstdint>

namespace kolvane {
namespace {

// A fixed star field: the same picture at every start.
void DrawStars(QPainter& painter) {
    // A xorshift generator with a fixed seed, so the same 140 points come out on every run.
    std::uint32_t state = 0x2545F491u;
    auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    };
    for (int star = 0; star < 140; ++star) {
        const int x = static_cast<int>(next() % kTitlePictureWidth);
        const int y = static_cast<int>(next() % kTitlePictureHeight);
        // Brightness runs from 90 to 255; blue gets up to 30 more, capped at 255, which gives the
        // stars a cold tint.
        const int brightness = 90 + static_cast<int>(next() % 166);
        painter.setPen(QColor(brightness, brightness, std::min(255, brightness + 30)));
        painter.drawPoint(x, y);
    }
}

void DrawWorld(QPainter& painter) {
    const QPointF centre(420, 92);
    const qreal radius = 54;

    // The gradient centre sits up and to the left of the disc centre, so the upper left is lit and
    // the far side darkens.
    QRadialGradient surface(centre - QPointF(18, 20), radius * 1.4);
    surface.setColorAt(0.0, QColor(120, 190, 230));
    surface.setColorAt(0.55, QColor(40, 100, 150));
    surface.setColorAt(1.0, QColor(5, 20, 40));

    // The back half of the ring passes behind the world, the front half over it.
    const QRectF ring(centre.x() - radius * 1.7, centre.y() - radius * 0.38, radius * 3.4, radius * 0.76);
    QPen ringPen(QColor(200, 170, 110), 3);
    painter.setPen(ringPen);
    painter.setBrush(Qt::NoBrush);
    // Qt arc angles are sixteenths of a degree, counterclockwise from three o'clock, so 0 to
    // 180*16 is the upper half; the disc drawn next hides its middle.
    painter.drawArc(ring, 0, 180 * 16);

    painter.setPen(Qt::NoPen);
    painter.setBrush(surface);
    painter.drawEllipse(centre, radius, radius);

    painter.setPen(ringPen);
    painter.setBrush(Qt::NoBrush);
    // The lower half goes over the disc, so the ring seems to circle in front of it.
    painter.drawArc(ring, 180 * 16, 180 * 16);
}

void DrawText(QPainter& painter) {
    QFont title("DejaVu Serif");
    title.setPixelSize(44);
    title.setBold(true);
    // The gradient spans y 40 to 95; the second line's glyphs lie below 95 and take the end
    // colour, because gradients pad by default.
    QLinearGradient gold(0, 40, 0, 95);
    gold.setColorAt(0.0, QColor(255, 230, 150));
    gold.setColorAt(1.0, QColor(200, 130, 30));
    QPainterPath titlePath;
    // The text is drawn as a path because drawText paints with the pen's colour only and cannot
    // take the gradient brush.
    titlePath.addText(24, 86, title, "Orbilon");
    titlePath.addText(24, 138, title, "Kolvane");
    painter.setPen(Qt::NoPen);
    painter.setBrush(gold);
    painter.drawPath(titlePath);

    QFont subtitle("DejaVu Sans");
    subtitle.setPixelSize(15);
    painter.setFont(subtitle);
    painter.setPen(QColor(170, 200, 230));
    painter.drawText(QPoint(26, 166), "World economies for the referee  (V1)");

    QFont credit("DejaVu Sans");
    credit.setPixelSize(11);
    painter.setFont(credit);
    painter.setPen(QColor(140, 140, 140));
    // A 20-pixel band across the full width, so the credit line is centred whatever its length.
    painter.drawText(QRect(0, 192, kTitlePictureWidth, 20), Qt::AlignHCenter | Qt::AlignVCenter,
                     "Made by the Kolvane team \u2014 free to copy and share");
}

}  // namespace

QImage DrawTitlePicture(qreal devicePixelRatio) {
    // Drawn at the screen's own resolution, so that a scaled screen shows it
    // sharp instead of stretching a picture of fewer pixels.
    const QSize pixels = (QSizeF(kTitlePictureWidth, kTitlePictureHeight) * devicePixelRatio).toSize();
    QImage picture(pixels, QImage::Format_RGB888);
    picture.setDevicePixelRatio(devicePixelRatio);
    // A new QImage's pixels are uninitialised, so the background must be filled before painting.
    picture.fill(Qt::black);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    DrawStars(painter);
    DrawWorld(painter);
    DrawText(painter);
    return picture;
}

QImage TitlePicture(qreal devicePixelRatio) {
    // An exact comparison; every other ratio draws the picture at its own resolution.
    if (devicePixelRatio == 1.0) {
        QImage prebuilt = RawPicture(QString::fromLatin1(kPrebuiltTitlePicture),
                                     QSize(kTitlePictureWidth, kTitlePictureHeight), kRawTitleFormat);
        // The result is null when the resource is missing, compressed or the wrong size, and the
        // picture is then drawn instead.
        if (!prebuilt.isNull()) return prebuilt;
    }
    return DrawTitlePicture(devicePixelRatio);
}

}  // namespace kolvane
