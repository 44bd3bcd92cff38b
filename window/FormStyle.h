#pragma once

#include <QProxyStyle>

class QPainter;

namespace kolvane {

// The window's style for its own lists, text boxes and check boxes: frames
// whole at every scale, and a tighter gap beside the ticks, since the
// narrowest box, "D", is 25 pixels wide. One style for all of them, and no
// style sheet, which would put every control through the style-sheet engine
// at start.
class FormStyle final : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
};

}  // namespace kolvane
