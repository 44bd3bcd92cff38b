#pragma once

#include "batch/Progress.h"
#include "exact/FigureCounts.h"
#include "exact/FigureDistribution.h"
#include "generator/EconomyRecord.h"
#include "generator/RecordFields.h"
#include "generator/World.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace kolvane {

// A numeric figure of the record, e.g. &EconomyRecord::FinalGrossWorldProduct.
using FigureMember = double EconomyRecord::*;

// The exact distribution of every numeric figure of a world over all of its
// equally likely dice outcomes, as counted (unsorted), and how many of them
// end in a Deficit. Counted step by step (see CountOutcomes); the products
// of several dice (final product, budget, expenses) take a million values
// each and are kept as their parts (see CountWithProducts), and a front end
// that wants one figure's list in order asks ExactDistribution for it alone.
class ExactEconomy {
public:
    // Progress and Cancelled as CountOutcomes has them.
    explicit ExactEconomy(const World& world, const Progress& progress = NoProgress);

    std::uint64_t Outcomes() const { return outcomes_; }
    // The numeric fields in record order, numbered as kNumericFields numbers them.
    static const RecordField& Field(std::size_t index) { return kRecordFields[kNumericFields[index]]; }
    const FigureCounts& Figure(std::size_t index) const { return figures_[index]; }
    const FigureCounts& Figure(FigureMember member) const;
    std::uint64_t DeficitOutcomes() const { return deficitOutcomes_; }
    double DeficitProbability() const { return Probability(deficitOutcomes_, outcomes_); }

private:
    std::uint64_t outcomes_ = 0;
    std::array<FigureCounts, kNumericFieldCount> figures_;
    std::uint64_t deficitOutcomes_ = 0;
};

// One figure's exact distribution in ascending order, counting only the
// steps it needs (the extensions alone for Resources, all but the digits for
// the final product): what a histogram or a list of one figure asks for.
FigureDistribution ExactDistribution(const World& world, FigureMember figure, const Progress& progress = NoProgress);

// The same outcomes as counted, unsorted: all a histogram or a standing
// needs, without the sort of a million values a list in order costs.
FigureCounts ExactCounts(const World& world, FigureMember figure, const Progress& progress = NoProgress);

// How many of a world's outcomes end in a Deficit; only the steps up to the
// resource trade are counted, a fraction of a millisecond.
std::uint64_t DeficitOutcomes(const World& world);

// Where one figure of a rolled economy stands among all of its world's
// outcomes: how many give less than, exactly and more than its rolled value.
struct FigureStanding {
    double value = 0;
    std::uint64_t below = 0;
    std::uint64_t exactly = 0;
    std::uint64_t above = 0;

    std::uint64_t Outcomes() const { return below + exactly + above; }
    double AtMost() const { return Probability(below + exactly, Outcomes()); }
    double Exactly() const { return Probability(exactly, Outcomes()); }
    double AtLeast() const { return Probability(exactly + above, Outcomes()); }
};

// Where a rolled economy stands: every numeric figure, in record order, and
// the chance of a Deficit beside whether this economy has one.
struct EconomyStanding {
    std::uint64_t outcomes = 0;
    std::array<FigureStanding, kNumericFieldCount> figures{};
    std::uint64_t deficitOutcomes = 0;
    bool deficit = false;

    const FigureStanding& Of(FigureMember member) const;
    double DeficitProbability() const { return Probability(deficitOutcomes, outcomes); }
};

// Counts every outcome against the rolled values, from the figures'
// distributions as ExactEconomy has them.
EconomyStanding StandingOf(const World& world, const EconomyRecord& rolled, const Progress& progress = NoProgress);
// One figure alone, counting only the steps it needs.
FigureStanding StandingOf(const World& world, const EconomyRecord& rolled, FigureMember figure,
                          const Progress& progress = NoProgress);

}  // namespace kolvane
