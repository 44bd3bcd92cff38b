#include "exact/ExactSummary.h"

namespace kolvane {

ExactSummary SummaryOf(const FigureDistribution& distribution) {
    ExactSummary summary{};
    for (std::size_t i = 0; i < kExactStatistics.size(); ++i) summary[i] = kExactStatistics[i].Of(distribution);
    return summary;
}

}  // namespace kolvane
