/*
 * Paints a chart on the widget and hands the very same painting to the clipboard image and to the
 * PNG and SVG bytes. While cleared, the widget shows a centred, wrapped line saying why instead.
 * Clear and Shown switch between the two states and set what the tooltip and a screen reader are
 * told; a subclass calls Shown once it has something to draw, and supplies Paint and PictureSize.
 */
#include "sector/PictureView.h"

#include <QPainter>

#include <algorithm>

namespace kolvane {
namespace {

// Pictures are copied and saved at twice their size for sharp print, unless
// that makes them taller than image programs like to open.
constexpr qreal kPictureRatio = 2;
constexpr int kTallestPicture = 16384;

}  // namespace

PictureView::PictureView(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
}

void PictureView::Clear(const QString& why) {
    shown_ = false;
    empty_ = why;
    setAccessibleDescription(why);
    setToolTip(QString());
    update();
}

void PictureView::Shown(const QString& title, const QString& description) {
    shown_ = true;
    title_ = title;
    setAccessibleDescription(description);
    setToolTip(description);
    update();
}

void PictureView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!shown_) {
        painter.fillRect(rect(), palette().color(QPalette::Base));
        painter.setPen(palette().color(QPalette::PlaceholderText));
        painter.drawText(rect().adjusted(8, 8, -8, -8), Qt::AlignCenter | Qt::TextWordWrap, empty_);
        return;
    }
    Paint(painter, QRectF(rect()));
}

qreal PictureView::PictureRatio() const {
    // Twice the size unless that would pass the tallest picture: a picture 10000 pixels high gives
    // 16384 / 10000 = 1.6384. The max with 1 keeps a zero height from dividing by zero.
    return std::min(kPictureRatio, static_cast<qreal>(kTallestPicture) / std::max(1, PictureSize().height()));
}

PaintPicture PictureView::Painting() const {
    return [this](QPainter& painter, const QRectF& area) {
        if (shown_) Paint(painter, area);
    };
}

QImage PictureView::Picture() const {
    return PictureImage(PictureSize(), PictureRatio(), font(), Painting());
}

QByteArray PictureView::Png() const {
    return PngBytes(PictureSize(), PictureRatio(), font(), Painting());
}

QByteArray PictureView::Svg() const {
    return SvgBytes(PictureSize(), title_, accessibleDescription(), font(), Painting());
}

}  // namespace kolvane
