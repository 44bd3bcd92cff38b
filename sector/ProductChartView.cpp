/*
 * Shows a ProductChart as one row per bar, holding the chart, the separators its numbers are
 * written with, and the marked bar. Show takes a new chart. Mark only repaints, while Choose,
 * reached from a click or a key, marks a bar and emits BarChosen. Every height follows the bar
 * count, so the widget and the saved picture grow with the chart.
 */
#include "sector/ProductChartView.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace kolvane {
namespace {

const QString kTitle = QStringLiteral("Final gross world product of every world");
constexpr int kPictureWidth = 640;

}  // namespace

ProductChartView::ProductChartView(const NumberSeparators& separators, QWidget* parent)
    : PictureView(parent), separators_(separators) {
    setObjectName(QStringLiteral("productChart"));
    setAccessibleName(QStringLiteral("Final gross world product of every world"));
    Clear(QStringLiteral("Open a table to compare its worlds."));
}

void ProductChartView::Show(ProductChart chart) {
    chart_ = std::move(chart);
    // A mark past the new chart's bars is dropped: with bar 5 marked, a chart of 3 bars leaves
    // none.
    if (marked_ && *marked_ >= chart_.bars.size()) marked_.reset();
    // The height hints depend on the bar count, so the layout must ask for them again.
    updateGeometry();
    if (chart_.bars.empty()) {
        Clear(QStringLiteral("The table holds no world to compare."));
        return;
    }
    Shown(kTitle, QString::fromStdString(chart_.Summary(separators_)));
}

void ProductChartView::Mark(std::optional<std::size_t> bar) {
    if (bar && *bar >= chart_.bars.size()) bar.reset();
    if (bar == marked_) return;
    marked_ = bar;
    update();
}

double ProductChartView::ChartHeight() const {
    const QFontMetricsF metrics(font());
    return ProductFrameHeight(metrics) +
           ProductRowHeight(metrics) * static_cast<double>(std::max<std::size_t>(chart_.bars.size(), 1));
}

QSize ProductChartView::sizeHint() const {
    return {420, static_cast<int>(std::ceil(ChartHeight()))};
}

QSize ProductChartView::minimumSizeHint() const {
    return {240, static_cast<int>(std::ceil(ChartHeight()))};
}

QSize ProductChartView::PictureSize() const {
    return {kPictureWidth, static_cast<int>(std::ceil(ChartHeight()))};
}

void ProductChartView::Paint(QPainter& painter, const QRectF& area) const {
    PaintProductChart(painter, area, chart_, BarSpan{.first = 0, .count = chart_.bars.size()}, kTitle, separators_,
                      palette(), marked_);
    // The keyboard's place: the arrow keys move the mark while the chart has the focus.
    if (hasFocus() && painter.device() == this) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
}

void ProductChartView::Choose(std::size_t bar) {
    Mark(bar);
    emit BarChosen(bar);
}

void ProductChartView::mousePressEvent(QMouseEvent* event) {
    const auto bar = ProductBarAt(QRectF(rect()), QFontMetricsF(font(), this),
                                  BarSpan{.first = 0, .count = chart_.bars.size()}, event->position().y());
    if (bar) Choose(*bar);
}

void ProductChartView::keyPressEvent(QKeyEvent* event) {
    // With no bars, size() - 1 would wrap around, so keys go to the base class.
    if (chart_.bars.empty()) {
        PictureView::keyPressEvent(event);
        return;
    }
    const std::size_t last = chart_.bars.size() - 1;
    const std::size_t current = marked_.value_or(0);
    switch (event->key()) {
        case Qt::Key_Up:
            // With no mark, both Up and Down choose bar 0. Up from 0 and Down from the last stay
            // put: Down at bar 9 of 10 chooses 9 again and still emits BarChosen.
            Choose(marked_ && current > 0 ? current - 1 : 0);
            return;
        case Qt::Key_Down:
            Choose(marked_ ? std::min(current + 1, last) : 0);
            return;
        case Qt::Key_Home:
            Choose(0);
            return;
        case Qt::Key_End:
            Choose(last);
            return;
        default:
            PictureView::keyPressEvent(event);
    }
}

}  // namespace kolvane
