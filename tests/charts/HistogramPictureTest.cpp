#include "charts/HistogramPicture.h"

#include "batch/InputProblem.h"
#include "exact/ExactEconomy.h"
#include "generator/World.h"
#include "report/PercentText.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace kolvane {
namespace {

// Percents never round a possible or an impossible outcome to a certainty.
TEST(FormatPercentTest, KeepsNoneAndAllApart) {
    const struct {
        std::uint64_t count;
        std::uint64_t outcomes;
        NumberSeparators separators;
        const char* text;
    } cases[] = {
        {0, 29859840, NumberSeparators::English(), "0.0%"},
        {1, 29859840, NumberSeparators::English(), "<0.1%"},
        {29859839, 29859840, NumberSeparators::English(), ">99.9%"},
        {29859840, 29859840, NumberSeparators::English(), "100.0%"},
        {917, 1000, NumberSeparators{',', '.'}, "91,7%"},
        {1, 2, NumberSeparators::English(), "50.0%"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatPercent(c.count, c.outcomes, c.separators), c.text) << c.count << " of " << c.outcomes;
    }
}

// A world's exact histogram in words: exact, the own range's probability
// and the share of outcomes below the rolled economy, from the counts.
TEST(HistogramSummaryTest, SaysExactProbabilitiesAndThePercentile) {
    WorldHistogram histogram;
    histogram.counts = {10, 20, 30, 40, 0, 0, 0, 0, 0, 900};
    histogram.outcomes = 1000;
    histogram.lowest = 0;
    histogram.highest = 100;
    histogram.own = 35;
    histogram.ownBelow = 50;
    histogram.ownExactly = 5;
    EXPECT_EQ(HistogramSummary(histogram, NumberSeparators::English()),
              "Final gross world product over all 1,000 outcomes of the dice, exact, from 0.0 to 100.0 RU; this "
              "world's economy, 35.0 RU, is in range 4 of 10 with a probability of 4.0%, higher than in 5.0% of "
              "this world's economies.");
    histogram.highest = histogram.lowest = histogram.own = 0;
    EXPECT_EQ(HistogramSummary(histogram, NumberSeparators{',', '.'}),
              "Final gross world product over all 1.000 outcomes of the dice, exact: 0,0 RU in every outcome, this "
              "world's economy too.");
}

// The bars are as tall as their probabilities, in the order of their ranges.
TEST(PaintHistogramTest, BarsAreAsTallAsTheirProbabilities) {
    WorldHistogram histogram;
    histogram.counts = {30, 100, 70, 50, 40, 20, 10, 5, 60, 15};
    histogram.outcomes = 400;
    histogram.highest = 10;
    histogram.own = 9.5;
    histogram.ownBelow = 385;
    histogram.ownExactly = 1;
    const QColor bar(0, 0, 255);
    QPalette palette;
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Mid, bar);
    palette.setColor(QPalette::Highlight, bar);
    palette.setColor(QPalette::Text, Qt::black);
    QImage image(640, 400, QImage::Format_ARGB32);
    {
        QPainter painter(&image);
        PaintHistogram(painter, QRectF(0, 0, 640, 400), histogram, QStringLiteral("test"), NumberSeparators::English(),
                       palette);
    }
    // Each run of columns in the bars' colour is a bar; its height the tallest column's.
    std::vector<int> heights;
    bool inBar = false;
    for (int x = 0; x < image.width(); ++x) {
        int height = 0;
        for (int y = 0; y < image.height(); ++y) height += image.pixelColor(x, y) == bar ? 1 : 0;
        if (height > 0 && !inBar) heights.push_back(0);
        if (height > 0) heights.back() = std::max(heights.back(), height);
        inBar = height > 0;
    }
    ASSERT_EQ(heights.size(), kHistogramBins);
    for (std::size_t bin = 0; bin < kHistogramBins; ++bin) {
        EXPECT_NEAR(heights[bin], heights[1] * static_cast<double>(histogram.counts[bin]) / 100.0, 2.0)
            << "bar " << bin;
    }
}

}  // namespace
}  // namespace kolvane
