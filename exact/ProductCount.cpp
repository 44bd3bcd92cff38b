#include "exact/ProductCount.h"

#include "exact/OrderKey.h"
#include "exact/ProductFigure.h"
#include "exact/StateTable.h"
#include "generator/EconomicDetails.h"
#include "generator/RunSteps.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

namespace kolvane {
namespace {

std::size_t StepWriting(double EconomyRecord::*member) {
    for (std::size_t k = 0; k < kRunSteps.size(); ++k) {
        if (kRunSteps[k].writes.Has(FieldPosition(member))) return k;
    }
    throw std::logic_error("no step writes the field");
}

// One result of a step's dice: the record it leaves and how many of the
// dice's outcomes give it.
struct Result {
    EconomyRecord record;
    std::uint64_t count;
};

std::vector<Result> Results(const World& world, std::size_t step, const EconomyRecord& start) {
    std::vector<Result> results;
    ForEachResult(world, step, start, [&](const EconomyRecord& record, std::uint64_t count) {
        results.push_back({record, count});
    });
    return results;
}

std::uint64_t OutcomesOf(const std::vector<Result>& results) {
    std::uint64_t outcomes = 0;
    for (const Result& result : results) outcomes += result.count;
    return outcomes;
}

// Hands a step's results to the sink for the asked fields it writes, each
// for `each` outcomes of the other dice.
void CountResults(OutcomeSink& sink, const std::vector<Result>& results, FieldSet fields, std::uint64_t each) {
    const std::vector<std::size_t> counted = fields.Indices();
    if (counted.empty()) return;
    sink.Expect(counted, results.size());
    for (const Result& result : results) sink.Count(result.record, counted, result.count * each);
}

// The states of the base product split by the rest of what the government
// step reads of them (Culture and Infrastructure): each such group is taken
// through the government's die once, not once for every base product.
class BaseStates {
public:
    explicit BaseStates(const ReachedStates& reached)
        : groups_(reached.fields.size() - 1), bases_(std::make_shared<ProductFigure::Bases>()) {
        const std::size_t base = FieldPosition(&EconomyRecord::BaseGrossWorldProduct);
        std::vector<double> key(reached.fields.size() - 1);
        for (std::size_t f = 0; f < reached.fields.size(); ++f) {
            if (reached.fields[f] == base) baseAt_ = f;
        }
        for (std::size_t f = 0; f < reached.fields.size(); ++f) {
            if (f != baseAt_) groupFields_.push_back(reached.fields[f]);
        }
        bases_->bases.reserve(reached.states.Size());
        bases_->groups.reserve(reached.states.Size());
        // The count hands on its states a group of its last step at a time,
        // so a state is often in the group of the one before it.
        for (std::size_t s = 0; s < reached.states.Size(); ++s) {
            const double* values = reached.states.Values(s);
            std::size_t k = 0;
            for (std::size_t f = 0; f < reached.fields.size(); ++f) {
                if (f != baseAt_) key[k++] = values[f];
            }
            const std::size_t group = groups_.AddInRun(key.data(), reached.states.Count(s));
            bases_->Add({values[baseAt_], reached.states.Count(s)}, static_cast<std::uint32_t>(group));
        }
    }

    // Every state's base product and outcomes, and its group; the groups'
    // rates are for the government step to fill in.
    ProductFigure::Bases& Bases() { return *bases_; }
    const ProductFigure::Bases& Bases() const { return *bases_; }
    std::shared_ptr<ProductFigure::Bases> SharedBases() const { return bases_; }
    std::size_t Groups() const { return groups_.Size(); }
    std::uint64_t GroupCount(std::size_t group) const { return groups_.Count(group); }

    // A record holding the group's fields, ready for the government step.
    EconomyRecord RecordOf(std::size_t group, double finishedGoods) const {
        EconomyRecord record;
        for (std::size_t k = 0; k < groupFields_.size(); ++k) {
            record.*kRecordFields[groupFields_[k]].number = groups_.Values(group)[k];
        }
        record.BaseGrossWorldProduct = 1;
        record.FinishedGoodsTradeMultiplier = finishedGoods;
        return record;
    }

private:
    std::size_t baseAt_ = 0;
    std::vector<std::size_t> groupFields_;
    StateTable groups_;
    std::shared_ptr<ProductFigure::Bases> bases_;
};

// The finished-goods multiplier's distinct values, with how many outcomes of
// the starport's die give each.
std::vector<std::pair<double, std::uint64_t>> FinishedGoodsOf(const std::vector<Result>& results) {
    std::vector<std::pair<double, std::uint64_t>> values;
    for (const Result& result : results) {
        const double value = result.record.FinishedGoodsTradeMultiplier;
        auto same = std::find_if(values.begin(), values.end(), [&](const auto& v) { return SameBits(v.first, value); });
        if (same == values.end()) {
            values.emplace_back(value, result.count);
        } else {
            same->second += result.count;
        }
    }
    return values;
}

// What the government step scales the base product by, for every group and
// every result of its die.
struct GovernmentScales {
    std::vector<std::vector<ProductScales>> ofGroup;  // [group][result]
    std::vector<std::uint64_t> resultCounts;
    // Whether the taxation and expense rates are the group's alone and the
    // interstellar demand the die's alone: then every product is one of the
    // group's states times one pair of dice, and can be kept as its parts.
    bool apart = true;
};

// Takes the government step once for each group and result of its die,
// handing the asked fields it writes other than the products to the sink,
// each for every outcome of the starport's die, and keeping the scales.
GovernmentScales TakeGovernment(const World& world, std::size_t government, const BaseStates& states,
                                double finishedGoods, FieldSet counted, OutcomeSink& sink, std::uint64_t eachResult) {
    GovernmentScales scales;
    const std::vector<std::size_t> fields = counted.Indices();
    if (!fields.empty()) sink.Expect(fields, states.Groups() * StepOutcomes(world, government));
    for (std::size_t group = 0; group < states.Groups(); ++group) {
        auto& row = scales.ofGroup.emplace_back();
        ForEachResult(world, government, states.RecordOf(group, finishedGoods),
                      [&](const EconomyRecord& record, std::uint64_t count) {
                          if (group == 0) scales.resultCounts.push_back(count);
                          if (!fields.empty())
                              sink.Count(record, fields, states.GroupCount(group) * count * eachResult);
                          row.push_back(ProductScalesOf(world.profile, record));
                      });
    }
    for (const auto& row : scales.ofGroup) {
        for (std::size_t d = 0; d < row.size(); ++d) {
            const ProductScales& first = scales.ofGroup.front()[d];
            scales.apart = scales.apart && SameBits(row[d].interstellarDemand, first.interstellarDemand) &&
                           SameBits(row[d].taxationRate, row.front().taxationRate) &&
                           SameBits(row[d].expenseRate, row.front().expenseRate);
        }
    }
    return scales;
}

// The parts every product is made of: each state of the base product with
// its group's rates, and each pair of the two dice's scales.
struct Parts {
    std::shared_ptr<const ProductFigure::Bases> bases;
    std::vector<ProductFigure::Scale> pairs;
    bool searchable = false;
};

Parts PartsOf(BaseStates& states, const std::vector<std::pair<double, std::uint64_t>>& finishedGoods,
              const GovernmentScales& scales, std::uint64_t later) {
    ProductFigure::Bases& bases = states.Bases();
    for (ProductFigure::Base& base : bases.bases) base.count *= later;
    for (const auto& row : scales.ofGroup) bases.rates.push_back({row.front().taxationRate, row.front().expenseRate});
    Parts parts;
    parts.bases = states.SharedBases();
    for (const auto& [value, count] : finishedGoods) {
        for (std::size_t d = 0; d < scales.resultCounts.size(); ++d) {
            parts.pairs.push_back(
                {value, scales.ofGroup.front()[d].interstellarDemand, count * scales.resultCounts[d]});
        }
    }
    parts.searchable = scales.apart && ProductFigure::Searchable(bases, parts.pairs);
    return parts;
}

// One product as its parts, or listed outcome by outcome where the parts'
// searches would not hold.
FigureCounts ProductCountsOf(std::size_t which, const Parts& parts,
                             const std::vector<std::pair<double, std::uint64_t>>& finishedGoods,
                             const GovernmentScales& scales) {
    if (parts.searchable) {
        return FigureCounts(std::make_shared<const ProductFigure>(static_cast<ProductFigure::Product>(which),
                                                                  parts.bases, parts.pairs));
    }
    std::vector<double> values;
    std::vector<std::uint64_t> counts;
    const ProductFigure::Bases& bases = *parts.bases;
    for (std::size_t state = 0; state < bases.bases.size(); ++state) {
        for (const auto& [value, count] : finishedGoods) {
            for (std::size_t d = 0; d < scales.resultCounts.size(); ++d) {
                ProductScales scale = scales.ofGroup[bases.groups[state]][d];
                scale.finishedGoods = value;
                values.push_back(ProductFigure::Of(ScaleBaseProduct(bases.bases[state].value, scale),
                                                   static_cast<ProductFigure::Product>(which)));
                counts.push_back(bases.bases[state].count * count * scales.resultCounts[d]);
            }
        }
    }
    return {std::move(values), std::move(counts)};
}

}  // namespace

ProductCounts CountWithProducts(const World& world, FieldSet wanted, OutcomeSink& sink, const Progress& progress) {
    const std::size_t government = StepWriting(&EconomyRecord::FinalGrossWorldProduct);
    const std::size_t starport = StepWriting(&EconomyRecord::FinishedGoodsTradeMultiplier);
    if (starport + 1 != government || government + 1 != kRunSteps.size() || !kRunSteps[starport].reads.Empty()) {
        throw std::logic_error("the government's products no longer end a run after the starport's own step");
    }
    const FieldSet late = kRunSteps[starport].writes | kRunSteps[government].writes;
    if ((wanted & kRunSteps[government].writes).Empty()) {
        CountOutcomes(world, wanted, sink, progress);
        return {};
    }
    FieldSet products;
    for (const auto member : kScaledProducts) products.Add(FieldPosition(member));

    // Every step before the starport's, as CountOutcomes takes them, ending
    // in the states the government step reads.
    const FieldSet kept = kRunSteps[government].reads - kRunSteps[starport].writes;
    BaseStates states(CountOutcomesBefore(world, starport, wanted - late, kept, sink, progress));
    std::uint64_t before = 0;
    for (const ProductFigure::Base& base : states.Bases().bases) before += base.count;

    const std::vector<Result> starportResults = Results(world, starport, EconomyRecord());
    const auto finishedGoods = FinishedGoodsOf(starportResults);
    const std::uint64_t starportOutcomes = OutcomesOf(starportResults);
    const std::uint64_t governmentOutcomes = StepOutcomes(world, government);
    // Dice no step counted stand for as many outcomes each (none, as the
    // base product needs every die before the starport's).
    const std::uint64_t later = OutcomeCount(world) / (before * starportOutcomes * governmentOutcomes);

    CountResults(sink, starportResults, wanted & kRunSteps[starport].writes, before * governmentOutcomes * later);
    const FieldSet governmentFields = (wanted & kRunSteps[government].writes) - products;
    const GovernmentScales scales = TakeGovernment(world, government, states, finishedGoods.front().first,
                                                   governmentFields, sink, starportOutcomes * later);
    const Parts parts = PartsOf(states, finishedGoods, scales, later);
    ProductCounts counts;
    for (std::size_t which = 0; which < kScaledProducts.size(); ++which) {
        if (wanted.Has(FieldPosition(kScaledProducts[which]))) {
            counts[which] = ProductCountsOf(which, parts, finishedGoods, scales);
        }
    }
    return counts;
}

}  // namespace kolvane
