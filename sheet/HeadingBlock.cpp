/*
 * Lays out the sheet's first-page heading from top to bottom: the title, the subtitle, a gap of 6,
 * then the facts as a bold label column beside a wrapped value column, then the rows left out
 * under a single label. Each step adds to a running top and draws at that top only when a painter
 * is given. One pass with a null painter measures the heading, and a second pass with a painter
 * draws it at the same heights.
 */
#include "sheet/HeadingBlock.h"

#include "sheet/SheetText.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace kolvane {
namespace {

// Sets a text at a height, wrapped to the width, when there is a painter;
// returns the height it takes.
double SetLine(QPainter* painter, const QString& text, const QFont& font, double top, double width) {
    // The height is measured first, so the rectangle drawn into is exactly the height returned and
    // added to top.
    const double height = WrappedHeight(text, font, width);
    if (painter != nullptr) DrawWrapped(*painter, text, font, QRectF(0, top, width, height));
    return height;
}

}  // namespace

double SetHeading(const SheetHeading& heading, const SheetStyle& style, double width, QPainter* painter) {
    double top = 0;
    top += SetLine(painter, heading.title, style.title, top, width);
    top += SetLine(painter, heading.subtitle, style.subtitle, top, width);
    top += 6;

    const QFontMetricsF labels(style.bold);
    // The label column fits the widest label, with "Left out" always counted even when no rows are
    // left out, plus a gap of 8; a widest label of 60 gives 68.
    double labelWidth = labels.horizontalAdvance(QStringLiteral("Left out"));
    for (const auto& fact : heading.facts) labelWidth = std::max(labelWidth, labels.horizontalAdvance(fact.first));
    labelWidth += 8;
    // Values take the rest of the width but never less than half of it; with width 200 and labels
    // 120 wide, values get 100, not 80, so the two columns together can be wider than the width.
    const double valueWidth = std::max(width - labelWidth, width / 2);
    const auto setFact = [&](const QString& label, const QString& value) {
        const double height = WrappedHeight(value, style.text, valueWidth);
        if (painter != nullptr) {
            painter->setFont(style.bold);
            painter->drawText(QRectF(0, top, labelWidth, labels.height()), Qt::AlignLeft | Qt::AlignTop, label);
            DrawWrapped(*painter, value, style.text, QRectF(labelWidth, top, valueWidth, height));
        }
        // A fact takes the taller of its wrapped value and one label line, plus 1 of spacing, so
        // an empty value still advances one line.
        top += std::max(height, labels.height()) + 1;
    };
    for (const auto& [label, value] : heading.facts) setFact(label, value);
    for (qsizetype i = 0; i < heading.leftOut.size(); ++i) {
        // Only the first row left out carries the label; the rest have an empty label and line up
        // beneath it.
        setFact(i == 0 ? QStringLiteral("Left out") : QString(), heading.leftOut[i]);
    }
    return top;
}

}  // namespace kolvane
