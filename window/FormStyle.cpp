#include "window/FormStyle.h"

#include <QPainter>
#include <QStyleOption>

#include <algorithm>
#include <cmath>

namespace kolvane {
namespace {

// The edge of a box drawn along whole device pixels: one pixel wide, two
// from a scale of 2 on. The toolkit's own frame is a line one window pixel
// wide, which at a fractional scale (150 %) falls half outside the box and
// is cut off.
void DrawWholeFrame(QPainter& painter, const QRect& rect, const QColor& colour) {
    const QTransform toDevice = painter.deviceTransform();
    const QRectF device = toDevice.mapRect(QRectF(rect));
    const int width = std::max(1, static_cast<int>(std::floor(toDevice.m11())));
    const int left = static_cast<int>(std::ceil(device.left()));
    const int top = static_cast<int>(std::ceil(device.top()));
    const int right = static_cast<int>(std::floor(device.right()));
    const int bottom = static_cast<int>(std::floor(device.bottom()));
    const QTransform toLogical = toDevice.inverted();
    const auto fill = [&](int x, int y, int w, int h) {
        painter.fillRect(toLogical.mapRect(QRectF(x, y, w, h)), colour);
    };
    fill(left, top, right - left, width);
    fill(left, bottom - width, right - left, width);
    fill(left, top, width, bottom - top);
    fill(right - width, top, width, bottom - top);
}

}  // namespace

int FormStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
    if (metric == PM_CheckBoxLabelSpacing) return 2;
    return QProxyStyle::pixelMetric(metric, option, widget);
}

void FormStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                              const QWidget* widget) const {
    if (element != PE_Frame) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // The outline colour of the window's frames: a shade darker than the window.
    const QColor outline = option->palette.window().color().darker(140).lighter(108);
    DrawWholeFrame(*painter, option->rect, outline);
}

}  // namespace kolvane
