/*
 * Draws a histogram of a world's final gross world product over its dice outcomes, and writes the
 * same facts as one sentence. PaintHistogram finds the tallest bar's count, DrawFrame lays out the
 * title, the probability axis's labels and the plot's room from the font's line height, then
 * DrawRange draws kHistogramBins bars or DrawOneValue draws a single bar when the histogram is
 * constant. Both plots end with DrawOwnValue's line under the plot. Every percentage is a count
 * over histogram.outcomes, formatted with the caller's separators, and the painter's state is
 * saved and restored around the drawing.
 */
#include "charts/HistogramPicture.h"

#include "charts/QtText.h"
#include "report/PercentText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPalette>

#include <algorithm>

namespace kolvane {
namespace {

// One outcome takes the singular: 1 gives "1 outcome", 2 gives "2 outcomes".
std::string OutcomesText(std::uint64_t outcomes, const NumberSeparators& separators) {
    return FormatCount(outcomes, separators) + (outcomes == 1 ? " outcome" : " outcomes");
}

QString Percent(std::uint64_t count, const WorldHistogram& histogram, const NumberSeparators& separators) {
    return QtText(FormatPercent(count, histogram.outcomes, separators));
}

// Where the bars stand, and the line height the labels around them take.
struct Plot {
    QRectF area;
    double line = 0;
};

// The title, the probability axis and its labels; the plot's room, empty
// when the area is too small for one.
Plot DrawFrame(QPainter& painter, const QRectF& area, const QString& largestText, const QString& title,
               const QPalette& palette) {
    // The background is filled before any text, so the picture is opaque in the palette's Base
    // colour.
    painter.fillRect(area, palette.color(QPalette::Base));
    const QFontMetricsF metrics(painter.font(), painter.device());
    const double line = metrics.height();
    // The margin is one line height, so the whole layout scales with the font.
    const double margin = line;
    painter.setPen(palette.color(QPalette::Text));
    painter.drawText(QRectF(area.left() + margin, area.top() + margin / 2, area.width() - 2 * margin, line),
                     Qt::AlignLeft | Qt::AlignVCenter, title);
    // The axis stands right of the widest probability label (the tallest bar's), plus half a line
    // of space.
    const double axisLeft = area.left() + margin + metrics.horizontalAdvance(largestText) + line / 2;
    // A line above the bars for the tallest one's probability.
    const QRectF plot(axisLeft, area.top() + margin / 2 + 2.5 * line, area.right() - margin - axisLeft,
                      area.height() - margin - 4.5 * line);
    // Too small an area returns an empty Plot, and PaintHistogram then draws only the title.
    if (plot.width() <= 0 || plot.height() <= 0) return {};
    // This leaves a quarter line between the right-aligned labels and the axis.
    const double labelWidth = axisLeft - area.left() - margin - line / 4;
    painter.drawText(QRectF(area.left() + margin, plot.top() - line / 2, labelWidth, line),
                     Qt::AlignRight | Qt::AlignVCenter, largestText);
    painter.drawText(QRectF(area.left() + margin, plot.bottom() - line / 2, labelWidth, line),
                     Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("0%"));
    return {plot, line};
}

void DrawAxes(QPainter& painter, const QRectF& plot, const QPalette& palette) {
    painter.setPen(QPen(palette.color(QPalette::Text), 1));
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    painter.drawLine(plot.bottomLeft(), plot.topLeft());
}

// The world's own economy: a dashed line at its place across the plot.
void DrawMarker(QPainter& painter, const QRectF& plot, double x, const QPalette& palette) {
    // Darkened so the dashed line still shows where it crosses the own bar, which is filled in the
    // plain Highlight colour.
    painter.setPen(QPen(palette.color(QPalette::Highlight).darker(140), 2, Qt::DashLine));
    painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
}

// The line under the plot: the first of the wordings, longest first, that
// fits its width; a narrow picture (a sheet's) gets a shorter one.
void DrawOwnValue(QPainter& painter, const Plot& plot, const QStringList& wordings, const QPalette& palette) {
    const QFontMetricsF metrics(painter.font(), painter.device());
    // The line overhangs the plot by one line height on each side, as far as the room DrawFrame
    // left beside it.
    const double width = plot.area.width() + plot.line * 2;
    // This fallback is used only if no wording fits, and the last, shortest wording is then cut
    // with an ellipsis. wordings must not be empty.
    QString text = metrics.elidedText(wordings.back(), Qt::ElideRight, width);
    for (const QString& wording : wordings) {
        if (metrics.horizontalAdvance(wording) <= width) {
            text = wording;
            break;
        }
    }
    painter.setPen(palette.color(QPalette::Text));
    painter.drawText(QRectF(plot.area.left() - plot.line, plot.area.bottom() + plot.line * 1.25, width, plot.line),
                     Qt::AlignHCenter | Qt::AlignTop, text);
}

// A bar's probability just above it, where it fits in the bar's width.
void DrawBarLabel(QPainter& painter, const QRectF& bar, const QString& text, double line, const QPalette& palette) {
    const QFontMetricsF metrics(painter.font(), painter.device());
    // The label may overhang the bar by a pixel on each side, matching the pixel each bar is inset
    // by. A wider label is left out instead of overlapping its neighbours.
    if (metrics.horizontalAdvance(text) > bar.width() + 2) return;
    painter.setPen(palette.color(QPalette::Text));
    painter.drawText(QRectF(bar.left() - 1, bar.top() - line, bar.width() + 2, line),
                     Qt::AlignHCenter | Qt::AlignBottom, text);
}

// Ten bars over the range, the own economy's bar and place marked.
void DrawRange(QPainter& painter, const Plot& plot, const WorldHistogram& histogram, std::uint64_t largest,
               const NumberSeparators& separators, const QPalette& palette) {
    const QRectF& area = plot.area;
    const double barWidth = area.width() / kHistogramBins;
    for (std::size_t bin = 0; bin < kHistogramBins; ++bin) {
        // Heights are scaled to the largest count, so the tallest bar fills the plot, and its
        // label matches the axis's top label. largest is at least 1, so there is no division by
        // zero.
        const double height = area.height() * static_cast<double>(histogram.counts[bin]) / static_cast<double>(largest);
        // Each bar is inset one pixel at each side, which leaves a two-pixel gap between
        // neighbours.
        const QRectF rect(area.left() + barWidth * static_cast<double>(bin) + 1, area.bottom() - height, barWidth - 2,
                          height);
        painter.fillRect(rect, palette.color(bin == histogram.OwnBin() ? QPalette::Highlight : QPalette::Mid));
        DrawBarLabel(painter, rect, Percent(histogram.counts[bin], histogram, separators), plot.line, palette);
    }
    DrawAxes(painter, area, palette);
    // This is the own value's place along the range. For example, lowest 100, highest 300 and own
    // 250 give 0.75, so the marker is three quarters across. Constant histograms never reach here,
    // since PaintHistogram sends them to DrawOneValue.
    const double share = (histogram.own - histogram.lowest) / (histogram.highest - histogram.lowest);
    DrawMarker(painter, area, area.left() + share * area.width(), palette);
    painter.setPen(palette.color(QPalette::Text));
    // The lowest and highest values label the two ends, each in its own half of the width.
    const double labels = area.bottom() + plot.line / 4;
    painter.drawText(QRectF(area.left(), labels, area.width() / 2, plot.line), Qt::AlignLeft | Qt::AlignTop,
                     MoneyText(histogram.lowest, separators));
    painter.drawText(QRectF(area.center().x(), labels, area.width() / 2, plot.line), Qt::AlignRight | Qt::AlignTop,
                     MoneyText(histogram.highest, separators));
    const QString own = MoneyText(histogram.own, separators);
    const QString percent = QtText(FormatPercent(histogram.ownBelow, histogram.outcomes, separators));
    // The wordings run longest first, because DrawOwnValue takes the first that fits.
    DrawOwnValue(
        painter, plot,
        {QStringLiteral("This world: %1 RU, %2 (dashed line)").arg(own, QtText(PercentileText(histogram, separators))),
         QStringLiteral("This world: %1 RU, higher than in %2 of its economies").arg(own, percent),
         QStringLiteral("%1 RU, higher than in %2").arg(own, percent)},
        palette);
}

// A product that never varies: one bar, in the middle, with its value under
// it and the marker on it; a range of ten would put the bar at the left and
// the marker in empty space.
void DrawOneValue(QPainter& painter, const Plot& plot, const WorldHistogram& histogram,
                  const NumberSeparators& separators, const QPalette& palette) {
    const QRectF& area = plot.area;
    const double barWidth = area.width() / kHistogramBins;
    // The single bar spans the plot's full height, since it holds every outcome.
    const QRectF bar(area.center().x() - barWidth / 2 + 1, area.top(), barWidth - 2, area.height());
    painter.fillRect(bar, palette.color(QPalette::Highlight));
    DrawAxes(painter, area, palette);
    DrawMarker(painter, area, area.center().x(), palette);
    painter.setPen(palette.color(QPalette::Text));
    painter.drawText(QRectF(area.left(), area.bottom() + plot.line / 4, area.width(), plot.line),
                     Qt::AlignHCenter | Qt::AlignTop, MoneyText(histogram.own, separators) + QStringLiteral(" RU"));
    const QString outcomes = QtText(OutcomesText(histogram.outcomes, separators));
    DrawOwnValue(painter, plot,
                 {QStringLiteral("The same in all %1: this world's economy too").arg(outcomes),
                  QStringLiteral("The same in all %1").arg(outcomes)},
                 palette);
}

}  // namespace

std::string PercentileText(const WorldHistogram& histogram, const NumberSeparators& separators) {
    return "higher than in " + FormatPercent(histogram.ownBelow, histogram.outcomes, separators) +
           " of this world's economies";
}

std::string HistogramSummary(const WorldHistogram& histogram, const NumberSeparators& separators) {
    const std::string outcomes = "all " + OutcomesText(histogram.outcomes, separators) + " of the dice, exact";
    // When the value never varies, there is no range or bin to report.
    if (histogram.IsConstant()) {
        return "Final gross world product over " + outcomes + ": " + FormatMoney(histogram.own, separators) +
               " RU in every outcome, this world's economy too.";
    }
    const std::size_t own = histogram.OwnBin();
    return "Final gross world product over " + outcomes + ", from " + FormatMoney(histogram.lowest, separators) +
           " to " + FormatMoney(histogram.highest, separators) + " RU; this world's economy, " +
           FormatMoney(histogram.own, separators) + " RU, is in range " + std::to_string(own + 1) + " of " +
           std::to_string(kHistogramBins) + " with a probability of " +
           FormatPercent(histogram.counts[own], histogram.outcomes, separators) + ", " +
           PercentileText(histogram, separators) + ".";
}

void PaintHistogram(QPainter& painter, const QRectF& area, const WorldHistogram& histogram, const QString& title,
                    const NumberSeparators& separators, const QPalette& palette) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    // A floor of 1 keeps the bar heights' division defined when every count is zero.
    const std::uint64_t largest =
        std::max<std::uint64_t>(1, *std::max_element(histogram.counts.begin(), histogram.counts.end()));
    // The tallest bar's percentage is also the axis's top label, and its width sets where the axis
    // stands.
    const Plot plot = DrawFrame(painter, area, Percent(largest, histogram, separators), title, palette);
    if (!plot.area.isEmpty()) {
        if (histogram.IsConstant()) {
            DrawOneValue(painter, plot, histogram, separators, palette);
        } else {
            DrawRange(painter, plot, histogram, largest, separators, palette);
        }
    }
    painter.restore();
}

}  // namespace kolvane
