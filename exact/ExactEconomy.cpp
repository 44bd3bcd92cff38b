/*
 * Counts a world's outcomes field by field and turns those counts into the exact figures and
 * standings declared in the header. A DistributionSink receives each counted record together with
 * how many outcomes it stands for, adds the record's values into one counter per requested field,
 * and tallies Deficit labels separately. CountedFields runs CountWithProducts with that sink and
 * then hands out each field's counts, taking a product's kept parts where there are any.
 * ExactEconomy asks for every numeric field and the label in one pass, while the one-figure
 * functions ask only for the field they need.
 */
#include "exact/ExactEconomy.h"

#include "exact/OutcomeCount.h"
#include "exact/ProductCount.h"
#include "exact/ValueCounter.h"

#include <stdexcept>
#include <string_view>
#include <vector>

namespace kolvane {
namespace {

// The label is not counted by value: Expect sends it to the deficit tally instead of to a counter.
constexpr std::size_t kLabel = FieldPosition(&EconomyRecord::TradeBalanceLabel);

// A linear search that maps a member pointer to its index in kNumericFields, the order that
// figures_ and EconomyStanding::figures use; a member that is not numeric throws.
std::size_t NumericIndexOf(FigureMember member) {
    for (std::size_t i = 0; i < kNumericFieldCount; ++i) {
        if (kRecordFields[kNumericFields[i]].number == member) return i;
    }
    throw std::invalid_argument("not a numeric record member");
}

bool IsDeficit(const EconomyRecord& record) {
    return record.TradeBalanceLabel == kDeficitLabel;
}

// Every value of the asked fields, counted into one counter per field.
class DistributionSink final : public OutcomeSink {
public:
    // Every value is added with weight `count`, and the deficit tally also grows by `count`, so
    // both measure outcomes, not records. `fields` is ignored because Expect has already fixed the
    // targets.
    void Count(const EconomyRecord& record, std::span<const std::size_t> /*fields*/, std::uint64_t count) override {
        for (const Target& target : targets_) target.counter->Add(record.*target.member, count);
        if (countsDeficits_ && IsDeficit(record)) deficits += count;
    }

    // A step hands the same fields with each of its millions of records:
    // where each goes is worked out once, before them.
    void Expect(std::span<const std::size_t> fields, std::size_t records) override {
        // Only the routing is reset for the new step; the counters themselves keep what earlier
        // steps added to them.
        targets_.clear();
        countsDeficits_ = false;
        for (const std::size_t field : fields) {
            if (field == kLabel) {
                countsDeficits_ = true;
            } else {
                // The counter is told how many records are coming before any of them arrive.
                counters[field].Expect(records);
                targets_.push_back({kRecordFields[field].number, &counters[field]});
            }
        }
    }

    std::array<ValueCounter, kRecordFieldCount> counters;
    std::uint64_t deficits = 0;

private:
    struct Target {
        FigureMember member;
        ValueCounter* counter;
    };

    std::vector<Target> targets_;
    bool countsDeficits_ = false;
};

FieldSet NumericFieldsAndLabel() {
    FieldSet fields(&EconomyRecord::TradeBalanceLabel);
    for (const std::size_t field : kNumericFields) fields.Add(field);
    return fields;
}

// The counts of the fields asked for: the products as their parts, the
// rest from the sink's counters.
class CountedFields {
public:
    // products_ is initialised with sink_, so sink_ must be declared first and so constructed
    // first; the counting finishes inside the constructor.
    CountedFields(const World& world, FieldSet wanted, const Progress& progress)
        : products_(CountWithProducts(world, wanted, sink_, progress)) {}

    // A scaled product whose parts were kept is returned from products_; any other field, or a
    // product without parts, comes from the sink's counter.
    FigureCounts Take(std::size_t field) {
        for (std::size_t which = 0; which < kScaledProducts.size(); ++which) {
            if (FieldPosition(kScaledProducts[which]) == field && products_[which]) return *products_[which];
        }
        return sink_.counters[field].TakeCounts();
    }
    std::uint64_t Deficits() const { return sink_.deficits; }

private:
    DistributionSink sink_;
    ProductCounts products_;
};

FigureCounts CountOneFigure(const World& world, FigureMember figure, const Progress& progress) {
    FieldSet wanted;
    wanted.Add(FieldPosition(figure));
    return CountedFields(world, wanted, progress).Take(FieldPosition(figure));
}

// For example, with outcomes {1, 2, 2, 3} and value 2: below is 1, at most is 3 so exactly is 2,
// and above is 4 − 1 − 2 = 1.
FigureStanding StandingIn(const FigureCounts& counts, double value) {
    FigureStanding standing;
    standing.value = value;
    standing.below = counts.CountBelow(value);
    standing.exactly = counts.CountAtMost(value) - standing.below;
    standing.above = counts.Outcomes() - standing.below - standing.exactly;
    return standing;
}

}  // namespace

// The total count comes from OutcomeCount, separately from the counting pass. Figures are stored
// in kNumericFields order, which Figure(index) relies on.
ExactEconomy::ExactEconomy(const World& world, const Progress& progress) : outcomes_(OutcomeCount(world)) {
    CountedFields counted(world, NumericFieldsAndLabel(), progress);
    for (std::size_t i = 0; i < kNumericFieldCount; ++i) figures_[i] = counted.Take(kNumericFields[i]);
    deficitOutcomes_ = counted.Deficits();
}

const FigureCounts& ExactEconomy::Figure(FigureMember member) const {
    return figures_[NumericIndexOf(member)];
}

FigureDistribution ExactDistribution(const World& world, FigureMember figure, const Progress& progress) {
    return CountOneFigure(world, figure, progress).Sorted();
}

FigureCounts ExactCounts(const World& world, FigureMember figure, const Progress& progress) {
    return CountOneFigure(world, figure, progress);
}

// Only the label is asked for, so no counter is targeted and only the deficit tally grows.
std::uint64_t DeficitOutcomes(const World& world) {
    DistributionSink sink;
    CountOutcomes(world, FieldSet(&EconomyRecord::TradeBalanceLabel), sink);
    return sink.deficits;
}

const FigureStanding& EconomyStanding::Of(FigureMember member) const {
    return figures[NumericIndexOf(member)];
}

EconomyStanding StandingOf(const World& world, const EconomyRecord& rolled, const Progress& progress) {
    const ExactEconomy economy(world, progress);
    EconomyStanding standing;
    standing.outcomes = economy.Outcomes();
    for (std::size_t i = 0; i < kNumericFieldCount; ++i) {
        // Figure(i) and kNumericFields[i] share one numbering, so each rolled value is compared
        // against its own field's counts.
        standing.figures[i] = StandingIn(economy.Figure(i), rolled.*kRecordFields[kNumericFields[i]].number);
    }
    standing.deficitOutcomes = economy.DeficitOutcomes();
    standing.deficit = IsDeficit(rolled);
    return standing;
}

FigureStanding StandingOf(const World& world, const EconomyRecord& rolled, FigureMember figure,
                          const Progress& progress) {
    // Builds no ExactEconomy; only the one figure is counted.
    return StandingIn(CountOneFigure(world, figure, progress), rolled.*figure);
}

}  // namespace kolvane
