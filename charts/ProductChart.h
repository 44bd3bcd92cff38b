#pragma once

#include "report/NumberFormat.h"

#include <QPalette>
#include <QString>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

class QFontMetricsF;
class QPainter;
class QRectF;

namespace kolvane {

// One world's bar: its name (or profile, for a world without a name) and
// its final gross world product.
struct ProductBar {
    QString name;
    double value = 0;
};

// The final gross world product of every world of a table, in the table's
// order: a picture for comparing the worlds at a glance.
struct ProductChart {
    std::vector<ProductBar> bars;

    // Whether the bars stand on a log scale: the products span more than
    // two decades and none is negative. A zero then has no bar and is marked as zero.
    bool LogScale() const;
    // The range every bar is drawn against. Linear: from zero, or below it
    // when a product is negative, to the highest product. Log: the decades
    // around the lowest positive product and the highest.
    double ScaleLow() const;
    double ScaleHigh() const;
    // One sentence for a screen reader and a saved picture's description.
    std::string Summary(const NumberSeparators& separators) const;
};

// The height one bar's row takes in a font, and the room the title above
// the bars and the scale below them take.
double ProductRowHeight(const QFontMetricsF& metrics);
double ProductFrameHeight(const QFontMetricsF& metrics);

// Which bars a drawing shows: a page of a long chart shows some of them,
// drawn against the whole chart's range so that pages compare.
struct BarSpan {
    std::size_t first = 0;
    std::size_t count = 0;
};

// Draws the bars of the span within the bounds, one row each from the top: the
// world's name on the left, its bar from zero (from the scale's start on a
// log scale, where a zero is a ring at the start), its value in the report's
// money form on the right, the marked world's bar in the highlight colour;
// the title above and a scale below: zero and the highest product, or each
// decade with a line up through the bars. Lines and rectangles only, crisp at
// any scale and in a vector picture.
void PaintProductChart(QPainter& painter, const QRectF& bounds, const ProductChart& chart, BarSpan span,
                       const QString& title, const NumberSeparators& separators, const QPalette& palette = QPalette(),
                       std::optional<std::size_t> marked = std::nullopt);

// The bar a drawing of the span within the bounds shows at a height, if any:
// where a click falls.
std::optional<std::size_t> ProductBarAt(const QRectF& bounds, const QFontMetricsF& metrics, BarSpan span, double y);

}  // namespace kolvane
