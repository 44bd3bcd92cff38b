/*
 * Rolls a world many times and draws how its final gross world product spreads. RollHistogram
 * feeds each run's value into FigureStatistics and keeps the first delivered value as the world's
 * own. It then fills the range and bin counts. OwnBin maps that own value to a bin, which Summary
 * and PaintHistogram both use to name and highlight it.
 */
#include "charts/WorldHistogram.h"

#include "batch/BatchRun.h"
#include "batch/FigureStatistics.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPalette>

#include <algorithm>

namespace kolvane {

// A range with no width puts everything in bin 0, which matches RollHistogram's single bar.
std::size_t WorldHistogram::OwnBin() const {
    if (highest <= lowest) return 0;
    const double share = (own - lowest) / (highest - lowest);
    // The clamp keeps the highest value in the last bin. With lowest 100, highest 200 and 10 bins,
    // own 150 gives share 0.5 and bin 5. Own 200 gives share 1, which would be bin 10 and is
    // clamped to 9.
    return std::min(kHistogramBins - 1, static_cast<std::size_t>(share * kHistogramBins));
}

std::string WorldHistogram::Summary(const NumberSeparators& separators) const {
    // The range number is one-based for the reader, and its run count is read from the same bin
    // that OwnBin picks.
    std::string text = "Final gross world product over " + FormatCount(runs, separators) +
                       (runs == 1 ? " run" : " runs") + ", from " + FormatMoney(lowest, separators) + " to " +
                       FormatMoney(highest, separators) + " RU; this world's economy, " + FormatMoney(own, separators) +
                       " RU, is in range " + std::to_string(OwnBin() + 1) + " of " + std::to_string(kHistogramBins) +
                       " with " + FormatCount(counts[OwnBin()], separators) + " runs.";
    return text;
}

WorldHistogram RollHistogram(const InputWorld& world, std::uint64_t seed, std::uint64_t runs) {
    BatchRun batch(DiceChoice{.seed = seed, .replay = std::nullopt}, false);
    FigureStatistics figure;
    WorldHistogram histogram;
    // Only the first result the callback receives becomes the world's own economy.
    bool first = true;
    batch.RollWorld(world, runs, [&](const WorldResult& result) {
        const double value = result.outcome.record.FinalGrossWorldProduct;
        if (first) histogram.own = value;
        first = false;
        figure.Add(value);
    });
    figure.Finish();
    histogram.runs = figure.Count();
    histogram.lowest = figure.Minimum();
    histogram.highest = figure.Maximum();
    // HistogramCounts is called only for a range with width. When every run ends the same, all
    // runs sit in bin 0.
    if (histogram.highest > histogram.lowest) {
        histogram.counts = HistogramCounts(figure);
    } else {
        histogram.counts[0] = figure.Count();  // every run the same: one bar
    }
    return histogram;
}

void PaintHistogram(QPainter& painter, const QRectF& area, const WorldHistogram& histogram, const QString& title,
                    const NumberSeparators& separators, const QPalette& palette) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillRect(area, palette.color(QPalette::Base));
    const QFontMetricsF metrics(painter.font(), painter.device());
    const double line = metrics.height();
    const double margin = line;
    painter.setPen(palette.color(QPalette::Text));
    painter.drawText(QRectF(area.left() + margin, area.top() + margin / 2, area.width() - 2 * margin, line),
                     Qt::AlignLeft | Qt::AlignVCenter, title);

    // At least 1, so the bar heights below never divide by zero when no runs were counted.
    const std::uint64_t largest =
        std::max<std::uint64_t>(1, *std::max_element(histogram.counts.begin(), histogram.counts.end()));
    const QString largestText = QString::fromStdString(FormatCount(largest, separators));
    // The plot starts right of the widest count label, the largest count, so the axis labels fit.
    const double axisLeft = area.left() + margin + metrics.horizontalAdvance(largestText) + line / 2;
    // The plot sits under the title line. Three and a half lines are kept for the title and the
    // two label lines under the axis.
    const QRectF plot(axisLeft, area.top() + margin / 2 + 1.5 * line, area.right() - margin - axisLeft,
                      area.height() - margin - 3.5 * line);
    // An area too small for a plot shows only the background and title. The restore balances the
    // save.
    if (plot.width() <= 0 || plot.height() <= 0) {
        painter.restore();
        return;
    }
    // The count axis: its top and zero.
    painter.drawText(
        QRectF(area.left() + margin, plot.top() - line / 2, axisLeft - area.left() - margin - line / 4, line),
        Qt::AlignRight | Qt::AlignVCenter, largestText);
    painter.drawText(
        QRectF(area.left() + margin, plot.bottom() - line / 2, axisLeft - area.left() - margin - line / 4, line),
        Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("0"));

    const double barWidth = plot.width() / kHistogramBins;
    const QColor bar = palette.color(QPalette::Mid);
    const QColor own = palette.color(QPalette::Highlight);
    for (std::size_t bin = 0; bin < kHistogramBins; ++bin) {
        // Bar height is proportional to the largest count. With largest 40, count 10 and a
        // 200-pixel plot, the bar is 50 pixels tall.
        const double height = plot.height() * static_cast<double>(histogram.counts[bin]) / static_cast<double>(largest);
        // Shifting by 1 and narrowing by 2 leaves a 2-pixel gap between neighbouring bars.
        const QRectF rect(plot.left() + barWidth * static_cast<double>(bin) + 1, plot.bottom() - height, barWidth - 2,
                          height);
        painter.fillRect(rect, bin == histogram.OwnBin() ? own : bar);
    }
    painter.setPen(QPen(palette.color(QPalette::Text), 1));
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    painter.drawLine(plot.bottomLeft(), plot.topLeft());

    // The world's own economy, a line at its value across the plot.
    const double span = histogram.highest - histogram.lowest;
    // With no range to place it in, the own line is drawn in the middle of the plot.
    const double share = span > 0 ? (histogram.own - histogram.lowest) / span : 0.5;
    const double x = plot.left() + share * plot.width();
    painter.setPen(QPen(own.darker(140), 2, Qt::DashLine));
    painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));

    // The range under the axis, and the own value.
    painter.setPen(palette.color(QPalette::Text));
    const double labels = plot.bottom() + line / 4;
    painter.drawText(QRectF(plot.left(), labels, plot.width() / 2, line), Qt::AlignLeft | Qt::AlignTop,
                     QString::fromStdString(FormatMoney(histogram.lowest, separators)));
    painter.drawText(QRectF(plot.center().x(), labels, plot.width() / 2, line), Qt::AlignRight | Qt::AlignTop,
                     QString::fromStdString(FormatMoney(histogram.highest, separators)));
    // A second label line sits under the range and names the dashed marker.
    painter.drawText(QRectF(plot.left(), labels + line, plot.width(), line), Qt::AlignHCenter | Qt::AlignTop,
                     QStringLiteral("This world: %1 RU (dashed line)")
                         .arg(QString::fromStdString(FormatMoney(histogram.own, separators))));
    // Returns the caller's pen, brush and render hints.
    painter.restore();
}

}  // namespace kolvane
