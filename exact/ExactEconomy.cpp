#include "exact/ExactEconomy.h"

#include "exact/OutcomeCount.h"
#include "exact/ValueCounter.h"

#include <stdexcept>
#include <string_view>
#include <vector>

namespace kolvane {
namespace {

constexpr std::size_t kLabel = FieldPosition(&EconomyRecord::TradeBalanceLabel);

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
    void Count(const EconomyRecord& record, std::span<const std::size_t> /*fields*/, std::uint64_t count) override {
        for (const Target& target : targets_) target.counter->Add(record.*target.member, count);
        if (countsDeficits_ && IsDeficit(record)) deficits += count;
    }

    // A step hands the same fields with each of its millions of records:
    // where each goes is worked out once, before them.
    void Expect(std::span<const std::size_t> fields, std::size_t records) override {
        targets_.clear();
        countsDeficits_ = false;
        for (const std::size_t field : fields) {
            if (field == kLabel) {
                countsDeficits_ = true;
            } else {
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

// Every value of the asked fields compared with the rolled one.
class StandingSink final : public OutcomeSink {
public:
    explicit StandingSink(const EconomyRecord& rolled) : rolled_(rolled) {}

    void Count(const EconomyRecord& record, std::span<const std::size_t> fields, std::uint64_t count) override {
        for (const std::size_t field : fields) {
            if (field == kLabel) {
                if (IsDeficit(record)) deficits += count;
                continue;
            }
            const double value = record.*kRecordFields[field].number;
            const double rolled = rolled_.*kRecordFields[field].number;
            FigureStanding& standing = standings[field];
            if (value < rolled) {
                standing.below += count;
            } else if (value > rolled) {
                standing.above += count;
            } else {
                standing.exactly += count;
            }
        }
    }

    std::array<FigureStanding, kRecordFieldCount> standings{};
    std::uint64_t deficits = 0;

private:
    const EconomyRecord& rolled_;
};

FieldSet NumericFieldsAndLabel() {
    FieldSet fields(&EconomyRecord::TradeBalanceLabel);
    for (const std::size_t field : kNumericFields) fields.Add(field);
    return fields;
}

// Counts the steps one figure needs, and hands its counter to `take`.
template <typename Take>
auto CountOneFigure(const World& world, FigureMember figure, const Progress& progress, Take take) {
    const std::size_t field = FieldPosition(figure);
    DistributionSink sink;
    FieldSet wanted;
    wanted.Add(field);
    CountOutcomes(world, wanted, sink, progress);
    return take(sink.counters[field]);
}

}  // namespace

ExactEconomy::ExactEconomy(const World& world, const Progress& progress) : outcomes_(OutcomeCount(world)) {
    DistributionSink sink;
    CountOutcomes(world, NumericFieldsAndLabel(), sink, progress);
    for (std::size_t i = 0; i < kNumericFieldCount; ++i) figures_[i] = sink.counters[kNumericFields[i]].TakeCounts();
    deficitOutcomes_ = sink.deficits;
}

const FigureCounts& ExactEconomy::Figure(FigureMember member) const {
    return figures_[NumericIndexOf(member)];
}

FigureDistribution ExactDistribution(const World& world, FigureMember figure, const Progress& progress) {
    return CountOneFigure(world, figure, progress, [](ValueCounter& counter) { return counter.TakeDistribution(); });
}

FigureCounts ExactCounts(const World& world, FigureMember figure, const Progress& progress) {
    return CountOneFigure(world, figure, progress, [](ValueCounter& counter) { return counter.TakeCounts(); });
}

std::uint64_t DeficitOutcomes(const World& world) {
    DistributionSink sink;
    CountOutcomes(world, FieldSet(&EconomyRecord::TradeBalanceLabel), sink);
    return sink.deficits;
}

const FigureStanding& EconomyStanding::Of(FigureMember member) const {
    return figures[NumericIndexOf(member)];
}

EconomyStanding StandingOf(const World& world, const EconomyRecord& rolled, const Progress& progress) {
    StandingSink sink(rolled);
    CountOutcomes(world, NumericFieldsAndLabel(), sink, progress);
    EconomyStanding standing;
    standing.outcomes = OutcomeCount(world);
    for (std::size_t i = 0; i < kNumericFieldCount; ++i) {
        standing.figures[i] = sink.standings[kNumericFields[i]];
        standing.figures[i].value = rolled.*kRecordFields[kNumericFields[i]].number;
    }
    standing.deficitOutcomes = sink.deficits;
    standing.deficit = IsDeficit(rolled);
    return standing;
}

FigureStanding StandingOf(const World& world, const EconomyRecord& rolled, FigureMember figure,
                          const Progress& progress) {
    const std::size_t field = FieldPosition(figure);
    StandingSink sink(rolled);
    FieldSet wanted;
    wanted.Add(field);
    CountOutcomes(world, wanted, sink, progress);
    FigureStanding standing = sink.standings[field];
    standing.value = rolled.*figure;
    return standing;
}

}  // namespace kolvane
