#include "charts/ProductChart.h"

#include "charts/ColourScale.h"
#include "charts/QtText.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace kolvane {
namespace {

// The widest of the texts in the font.
double Widest(const QFontMetricsF& metrics, const std::vector<QString>& texts) {
    double widest = 0;
    for (const QString& text : texts) widest = std::max(widest, metrics.horizontalAdvance(text));
    return widest;
}

// The band the bars of a span take in an area: under the title, above the
// scale, each bar's row at most twice its own height, so a few bars in a
// large area stay bars.
struct BarBand {
    double top;
    double height;
};
BarBand BandOf(const QRectF& area, const QFontMetricsF& metrics, std::size_t bars) {
    const double most = 2 * ProductRowHeight(metrics) * static_cast<double>(bars);
    return {area.top() + 1.5 * metrics.height(), std::min(area.height() - ProductFrameHeight(metrics), most)};
}

// A log scale's decades under the bars, each with a faint line up through
// them; a label left out where it would run into the one after, and the
// unit after the last.
template <typename XOf>
void PaintDecades(QPainter& painter, const QRectF& plot, double low, double high, const XOf& xOf,
                  const QFontMetricsF& metrics, const NumberSeparators& separators, const QPalette& palette) {
    const double line = metrics.height();
    const int first = static_cast<int>(std::lround(std::log10(low)));
    const int last = static_cast<int>(std::lround(std::log10(high)));
    QColor faint = palette.color(QPalette::Mid);
    faint.setAlphaF(0.5);
    // From the last decade back, so the highest, with the unit, is always labelled.
    double freeUntil = plot.right() + 1e9;
    for (int decade = last; decade >= first; --decade) {
        const double x = xOf(std::pow(10.0, decade));
        painter.setPen(QPen(faint, 0.5));
        painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        QString label = DecadeLabel(decade, separators);
        if (decade == last) label += QStringLiteral(" RU");
        const double width = metrics.horizontalAdvance(label);
        const double left = std::clamp(x - width / 2, plot.left(), plot.right() - width);
        if (left + width > freeUntil) continue;
        painter.setPen(palette.color(QPalette::Text));
        painter.drawText(QPointF(left, plot.bottom() + line / 4 + metrics.ascent()), label);
        freeUntil = left - metrics.horizontalAdvance(QLatin1Char(' '));
    }
}

}  // namespace

bool ProductChart::LogScale() const {
    std::vector<double> values;
    values.reserve(bars.size());
    for (const ProductBar& bar : bars) values.push_back(bar.value);
    return WantsLogScale(values);
}

double ProductChart::ScaleLow() const {
    if (LogScale()) {
        double lowest = 0;
        for (const ProductBar& bar : bars) {
            if (bar.value > 0) lowest = lowest > 0 ? std::min(lowest, bar.value) : bar.value;
        }
        return std::pow(10.0, std::floor(std::log10(lowest)));
    }
    double low = 0;
    for (const ProductBar& bar : bars) low = std::min(low, bar.value);
    return low;
}

double ProductChart::ScaleHigh() const {
    double high = 0;
    for (const ProductBar& bar : bars) high = std::max(high, bar.value);
    if (LogScale()) return std::pow(10.0, std::ceil(std::log10(high)));
    // A chart of nothing but zeros still has a scale to draw against.
    return high > ScaleLow() ? high : ScaleLow() + 1;
}

std::string ProductChart::Summary(const NumberSeparators& separators) const {
    if (bars.empty()) return "No worlds to compare.";
    const auto [lowest, highest] = std::minmax_element(
        bars.begin(), bars.end(), [](const ProductBar& a, const ProductBar& b) { return a.value < b.value; });
    return "Final gross world product of " + FormatCount(bars.size(), separators) +
           (bars.size() == 1 ? " world" : " worlds") + ", from " + FormatMoney(lowest->value, separators) + " RU (" +
           lowest->name.toStdString() + ") to " + FormatMoney(highest->value, separators) + " RU (" +
           highest->name.toStdString() + ").";
}

double ProductRowHeight(const QFontMetricsF& metrics) {
    return metrics.height() * 1.25;
}

double ProductFrameHeight(const QFontMetricsF& metrics) {
    // The title's line with room under it, and the scale's line with room above.
    return metrics.height() * 4;
}

void PaintProductChart(QPainter& painter, const QRectF& bounds, const ProductChart& chart, BarSpan span,
                       const QString& title, const NumberSeparators& separators, const QPalette& palette,
                       std::optional<std::size_t> marked) {
    span.first = std::min(span.first, chart.bars.size());
    span.count = std::min(span.count, chart.bars.size() - span.first);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillRect(bounds, palette.color(QPalette::Base));
    const QFontMetricsF metrics(painter.font(), painter.device());
    const double line = metrics.height();
    // Labels a little way in from the edges.
    const QRectF area = bounds.adjusted(line / 2, 0, -line / 2, 0);
    const QColor text = palette.color(QPalette::Text);
    painter.setPen(text);
    painter.drawText(QRectF(area.left(), area.top(), area.width(), line), Qt::AlignLeft | Qt::AlignVCenter, title);

    std::vector<QString> names;
    std::vector<QString> values;
    for (std::size_t bar = span.first; bar < span.first + span.count; ++bar) {
        names.push_back(chart.bars[bar].name);
        values.push_back(MoneyText(chart.bars[bar].value, separators));
    }
    const double gap = line / 2;
    const double nameWidth = std::min(Widest(metrics, names), area.width() * 0.35);
    const double valueWidth = Widest(metrics, values);
    const BarBand band = BandOf(area, metrics, span.count);
    const QRectF plot(area.left() + nameWidth + gap, band.top, area.width() - nameWidth - valueWidth - 2 * gap,
                      band.height);
    if (plot.width() <= 0 || plot.height() <= 0 || span.count == 0) {
        painter.restore();
        return;
    }
    const double low = chart.ScaleLow();
    const double high = chart.ScaleHigh();
    const bool log = chart.LogScale();
    const auto xOf = [&](double value) {
        if (!log) return plot.left() + (value - low) / (high - low) * plot.width();
        if (value <= 0) return plot.left();
        const double share = (std::log10(value) - std::log10(low)) / (std::log10(high) - std::log10(low));
        return plot.left() + std::clamp(share, 0.0, 1.0) * plot.width();
    };
    const double zero = log ? plot.left() : xOf(0);
    const double row = plot.height() / static_cast<double>(span.count);
    const double thickness = std::min(row * 0.7, line * 0.8);
    const QColor barColour = palette.color(QPalette::Mid);
    const QColor markColour = palette.color(QPalette::Highlight);
    if (log) PaintDecades(painter, plot, low, high, xOf, metrics, separators, palette);
    for (std::size_t i = 0; i < span.count; ++i) {
        const std::size_t bar = span.first + i;
        const double middle = plot.top() + row * (static_cast<double>(i) + 0.5);
        const double value = chart.bars[bar].value;
        const double end = xOf(value);
        if (marked == bar) {
            // The marked world's whole row, so that it shows even when its bar is too short to see.
            QColor band = markColour;
            band.setAlphaF(0.18);
            painter.fillRect(QRectF(bounds.left(), middle - row / 2, bounds.width(), row), band);
        }
        const QColor colour = marked == bar ? markColour : barColour;
        if (log && value <= 0) {
            // Zero has no place on a log scale: a ring at its start says the value is none.
            painter.setPen(QPen(colour.darker(130), thickness / 5));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(QPointF(plot.left() + thickness / 2, middle), thickness / 2.6, thickness / 2.6);
            painter.setPen(text);
        } else {
            painter.fillRect(QRectF(QPointF(std::min(zero, end), middle - thickness / 2),
                                    QPointF(std::max(zero, end), middle + thickness / 2)),
                             colour);
        }
        const QRectF label(area.left(), middle - line / 2, nameWidth, line);
        painter.drawText(label, Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(names[i], Qt::ElideRight, nameWidth));
        painter.drawText(QRectF(plot.right() + gap, middle - line / 2, valueWidth, line),
                         Qt::AlignRight | Qt::AlignVCenter, values[i]);
    }
    // The zero line (the scale's start on a log scale), and the scale under the bars.
    painter.setPen(QPen(text, 1));
    painter.drawLine(QPointF(zero, plot.top()), QPointF(zero, plot.bottom()));
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    if (!log) {
        const double labels = plot.bottom() + line / 4;
        painter.drawText(QRectF(plot.left(), labels, plot.width() / 2, line), Qt::AlignLeft | Qt::AlignTop,
                         MoneyText(low, separators) + QStringLiteral(" RU"));
        painter.drawText(QRectF(plot.center().x(), labels, plot.width() / 2, line), Qt::AlignRight | Qt::AlignTop,
                         MoneyText(high, separators) + QStringLiteral(" RU"));
    }
    painter.restore();
}

std::optional<std::size_t> ProductBarAt(const QRectF& bounds, const QFontMetricsF& metrics, BarSpan span, double y) {
    const BarBand band = BandOf(bounds, metrics, span.count);
    if (span.count == 0 || band.height <= 0) return std::nullopt;
    const double at = (y - band.top) / (band.height / static_cast<double>(span.count));
    if (at < 0 || at >= static_cast<double>(span.count)) return std::nullopt;
    return span.first + static_cast<std::size_t>(at);
}

}  // namespace kolvane
