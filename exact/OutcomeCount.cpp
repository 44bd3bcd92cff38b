#include "exact/OutcomeCount.h"

#include "exact/OrderKey.h"
#include "exact/StateTable.h"
#include "generator/Dice.h"
#include "generator/RandomSource.h"
#include "generator/RunSteps.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace kolvane {
namespace {

constexpr std::size_t kMostDrawsOfAStep = 3;

// Positions of fields in kRecordFields, in record order.
using Fields = std::vector<std::size_t>;
// One result of each of a step's dice, as the r its die reads as that result.
using Combination = std::array<double, kMostDrawsOfAStep>;

// The dice of one step, each yielding the result chosen for it.
class ChosenDice final : public RandomSource {
public:
    void Choose(std::size_t draw, double value) { values_[draw] = value; }
    void Reseed() override { next_ = 0; }
    double Next() override {
        if (next_ >= kMostDrawsOfAStep) throw std::logic_error("a step drew more dice than it says");
        return values_[next_++];
    }
    std::size_t Drawn() const { return next_; }

private:
    std::array<double, kMostDrawsOfAStep> values_{};
    std::size_t next_ = 0;
};

// Every combination of results of a step's dice, each as the r its die
// reads as that result, the step's first die changing slowest.
std::vector<Combination> Combinations(std::span<const DieShape> dice) {
    std::vector<Combination> combinations(1);
    for (std::size_t draw = 0; draw < dice.size(); ++draw) {
        std::vector<Combination> longer;
        for (const auto& start : combinations) {
            for (int result = dice[draw].Min(); result <= dice[draw].Max(); ++result) {
                longer.push_back(start);
                longer.back()[draw] = DrawFor(dice[draw], result);
            }
        }
        combinations = std::move(longer);
    }
    return combinations;
}

// The dice step k draws, of a run's dice in draw order.
std::span<const DieShape> StepDice(const std::array<DieShape, kDrawCount>& dice, std::size_t k) {
    std::size_t first = 0;
    for (std::size_t earlier = 0; earlier < k; ++earlier) first += kRunSteps[earlier].draws;
    return {dice.data() + first, kRunSteps[k].draws};
}

// The step itself, on dice that yield the chosen results.
void TakeOn(const World& world, const RunStep& step, const Combination& combination, ChosenDice& chosen,
            EconomyRecord& record) {
    for (std::size_t draw = 0; draw < step.draws; ++draw) chosen.Choose(draw, combination[draw]);
    chosen.Reseed();
    DiceCup cup(chosen);
    step.take(world, cup, record, nullptr);
    if (chosen.Drawn() != step.draws) throw std::logic_error("a step drew fewer dice than it says");
}

// The fields a step writes, set back to what a fresh record holds before
// each result: the numbers (most of them) through their members found once,
// as this is done for every one of millions of results.
class FreshFields {
public:
    explicit FreshFields(const Fields& fields) {
        static const EconomyRecord kFresh;
        for (const std::size_t index : fields) {
            const RecordField& field = kRecordFields[index];
            if (field.number) {
                numbers_.emplace_back(field.number, kFresh.*field.number);
            } else if (field.digit) {
                digits_.emplace_back(field.digit, kFresh.*field.digit);
            } else {
                texts_.push_back(field.text);
            }
        }
    }

    void Reset(EconomyRecord& record) const {
        for (const auto& [member, fresh] : numbers_) record.*member = fresh;
        for (const auto& [member, fresh] : digits_) record.*member = fresh;
        for (const auto member : texts_) (record.*member).clear();
    }

private:
    std::vector<std::pair<double EconomyRecord::*, double>> numbers_;
    std::vector<std::pair<ProfileDigit EconomyRecord::*, ProfileDigit>> digits_;
    std::vector<std::string EconomyRecord::*> texts_;
};

// The numeric members of fields, found once for a step's every state.
std::vector<double EconomyRecord::*> NumberMembers(const Fields& fields) {
    std::vector<double EconomyRecord::*> members;
    members.reserve(fields.size());
    for (const std::size_t field : fields) members.push_back(kRecordFields[field].number);
    return members;
}

// Which of the steps before `limit` the asked fields need: those that write
// one of them, and those that write what a needed later step reads.
std::array<bool, kRunSteps.size()> NeededSteps(FieldSet wanted, std::size_t limit) {
    std::array<bool, kRunSteps.size()> needed{};
    FieldSet sought = wanted;
    for (std::size_t k = limit; k-- > 0;) {
        needed[k] = !(kRunSteps[k].writes & sought).Empty();
        if (needed[k]) sought |= kRunSteps[k].reads;
    }
    return needed;
}

// The fields that the needed steps after step k read, and those kept at the
// end, and whether there is any.
FieldSet ReadAfter(std::size_t k, const std::array<bool, kRunSteps.size()>& needed, FieldSet kept, bool& any) {
    FieldSet reads = kept;
    any = !kept.Empty();
    for (std::size_t later = k + 1; later < kRunSteps.size(); ++later) {
        if (!needed[later]) continue;
        reads |= kRunSteps[later].reads;
        any = true;
    }
    return reads;
}

// The count of one world's outcomes for the fields asked for, step by step.
class OutcomeCounter {
public:
    OutcomeCounter(const World& world, FieldSet wanted, OutcomeSink& sink, const Progress& progress,
                   std::size_t stepLimit = kRunSteps.size(), FieldSet kept = FieldSet())
        : world_(world),
          wanted_(wanted),
          kept_(kept),
          stepLimit_(stepLimit),
          sink_(sink),
          progress_(progress),
          dice_(RunDice(world.codes)),
          outcomes_(OutcomeCount(world)),
          needed_(NeededSteps(wanted | kept, stepLimit)),
          stepsTaken_(static_cast<std::uint64_t>(std::count(needed_.begin(), needed_.end(), true))) {
        // Before the first step every outcome is in the one empty state.
        states_.Add(nullptr, 1);
    }

    void Run() {
        for (std::size_t k = 0; k < stepLimit_; ++k) {
            if (needed_[k] && !TakeStep(k, StepDice(dice_, k))) return;
        }
    }

    // The states after the last step, over the kept fields.
    ReachedStates Reached() && { return {std::move(stateFields_), std::move(states_)}; }

private:
    // Takes step k on every state, once for each result of its dice, and
    // hands what it wrote to the sink; false when no later step is needed.
    bool TakeStep(std::size_t k, std::span<const DieShape> stepDice) {
        const RunStep& step = kRunSteps[k];
        const auto combinations = Combinations(stepDice);
        // Outcomes are counted over the dice drawn so far; a value written
        // now stands for as many outcomes of the dice still to come.
        drawnOutcomes_ *= combinations.size();
        const std::uint64_t laterOutcomes = outcomes_ / drawnOutcomes_;
        const FreshFields written(step.writes.Indices());
        const Fields counted = (step.writes & wanted_).Indices();
        bool goesOn = false;
        const Fields nextFields = NextStateFields(k, goesOn);
        if (IsIndependent(step, nextFields)) {
            TakeIndependentStep(step, combinations, laterOutcomes, counted, goesOn ? nextFields : Fields{});
            return goesOn;
        }
        // The step reads only some of what the states hold: it is taken once
        // for each distinct value of what it reads and each result of its
        // dice, and every state shares the results of its own.
        const Projection projection = ProjectStates(step);
        if (!counted.empty()) sink_.Expect(counted, TableOf(projection).Size() * combinations.size());
        if (projection.identity && combinations.size() == 1) {
            TakeOnEachState(step, combinations.front(), written, counted, laterOutcomes, nextFields, goesOn);
            ++stepsDone_;
            stateFields_ = nextFields;
            return goesOn;
        }
        const ResultsOf results = TakeOnProjections(step, combinations, projection, written, counted, laterOutcomes,
                                                    goesOn ? nextFields : Fields{});
        if (goesOn) PairStatesWithResults(step, projection, results, nextFields);
        ++stepsDone_;
        stateFields_ = nextFields;
        return goesOn;
    }

    // The states' values of what a step reads: each distinct one once, and
    // for each state the number of its own.
    struct Projection {
        Fields fields;  // in the states' order
        StateTable table{0};
        bool identity = false;  // the states themselves, not in `table`
        std::vector<std::uint32_t> of;
    };

    const StateTable& TableOf(const Projection& projection) const {
        return projection.identity ? states_ : projection.table;
    }

    Projection ProjectStates(const RunStep& step) const {
        Projection projection;
        std::vector<std::size_t> at;
        for (std::size_t i = 0; i < stateFields_.size(); ++i) {
            if (step.reads.Has(stateFields_[i])) {
                projection.fields.push_back(stateFields_[i]);
                at.push_back(i);
            }
        }
        projection.of.resize(states_.Size());
        if (at.size() == stateFields_.size()) {
            // It reads all of every state: the states are their own projections.
            projection.identity = true;
            for (std::size_t state = 0; state < states_.Size(); ++state) {
                projection.of[state] = static_cast<std::uint32_t>(state);
            }
            return projection;
        }
        projection.table = StateTable(at.size());
        std::vector<double> key(at.size());
        for (std::size_t state = 0; state < states_.Size(); ++state) {
            const double* values = states_.Values(state);
            for (std::size_t i = 0; i < at.size(); ++i) key[i] = values[at[i]];
            projection.of[state] = static_cast<std::uint32_t>(projection.table.Add(key.data(), states_.Count(state)));
        }
        return projection;
    }

    // For each distinct value a step reads, its distinct results in the
    // fields the next states keep of what it writes, each with how many
    // results of its dice give it. Each distinct result is numbered once
    // over all the projections, so that a group of states that may meet
    // (see PairStatesWithResults) tells its results apart by number rather
    // than by a search.
    struct ResultsOf {
        StateTable distinct{0};              // every distinct result once
        std::vector<std::uint32_t> numbers;  // per result, its number in `distinct`
        std::vector<std::uint64_t> counts;   // per result
        std::vector<std::size_t> firsts;     // per projection, its first result; one more at the end

        const double* ValuesOf(std::size_t r) const { return distinct.Values(numbers[r]); }
    };

    ResultsOf TakeOnProjections(const RunStep& step, const std::vector<Combination>& combinations,
                                const Projection& projection, const FreshFields& written, const Fields& counted,
                                std::uint64_t laterOutcomes, const Fields& nextFields) {
        ResultsOf results;
        Fields keptWritten;
        for (const std::size_t field : nextFields) {
            if (step.writes.Has(field)) keptWritten.push_back(field);
        }
        results.distinct = StateTable(keptWritten.size());
        const auto read = NumberMembers(projection.fields);
        const auto kept = NumberMembers(keptWritten);
        std::vector<double> result(kept.size());
        EconomyRecord record;
        const StateTable& table = TableOf(projection);
        for (std::size_t p = 0; p < table.Size(); ++p) {
            if (p % kStatesBetweenReports == 0) ReportProgress(p, table.Size());
            const double* values = table.Values(p);
            for (std::size_t i = 0; i < read.size(); ++i) record.*read[i] = values[i];
            const std::uint64_t count = table.Count(p);
            const std::size_t first = results.counts.size();
            results.firsts.push_back(first);
            for (const auto& combination : combinations) {
                // Each result starts from what a fresh record holds, as a run does.
                written.Reset(record);
                Take(step, combination, record);
                if (!counted.empty()) sink_.Count(record, counted, count * laterOutcomes);
                if (nextFields.empty()) continue;
                for (std::size_t i = 0; i < kept.size(); ++i) result[i] = record.*kept[i];
                AddResult(results, first, result);
            }
        }
        results.firsts.push_back(results.counts.size());
        return results;
    }

    // Counts one more die result giving `result`, among those from `first` on.
    static void AddResult(ResultsOf& results, std::size_t first, const std::vector<double>& result) {
        const auto number = static_cast<std::uint32_t>(results.distinct.Add(result.data(), 1));
        for (std::size_t r = first; r < results.counts.size(); ++r) {
            if (results.numbers[r] == number) {
                ++results.counts[r];
                return;
            }
        }
        results.numbers.push_back(number);
        results.counts.push_back(1);
    }

    // A step that reads all of each state and draws no die, as working out a
    // figure from earlier ones does: each state leads to one next state,
    // which the record the step leaves holds whole (the state's values and
    // what the step wrote). Two of them meeting is rare, and a state kept
    // twice is still counted right, so they are kept as they come, without a
    // search.
    void TakeOnEachState(const RunStep& step, const Combination& noDice, const FreshFields& written,
                         const Fields& counted, std::uint64_t laterOutcomes, const Fields& nextFields, bool goesOn) {
        const auto held = NumberMembers(stateFields_);
        const auto kept = NumberMembers(nextFields);
        StateTable next(nextFields.size());
        next.Reserve(states_.Size(), false);
        std::vector<double> values(kept.size());
        EconomyRecord record;
        for (std::size_t state = 0; state < states_.Size(); ++state) {
            if (state % kStatesBetweenReports == 0) ReportProgress(state, states_.Size());
            const double* stateValues = states_.Values(state);
            for (std::size_t i = 0; i < held.size(); ++i) record.*held[i] = stateValues[i];
            written.Reset(record);
            Take(step, noDice, record);
            const std::uint64_t count = states_.Count(state);
            if (!counted.empty()) sink_.Count(record, counted, count * laterOutcomes);
            if (!goesOn) continue;
            for (std::size_t i = 0; i < kept.size(); ++i) values[i] = record.*kept[i];
            next.AddNew(values.data(), count);
        }
        if (goesOn) states_ = std::move(next);
    }

    // Each state with each of its projection's results: the next states.
    // States that carry the same values on (those the step does not write)
    // can only meet among themselves, so they are taken a group at a time,
    // their results added up by number, and the groups' states need no
    // search among one another.
    void PairStatesWithResults(const RunStep& step, const Projection& projection, const ResultsOf& results,
                               const Fields& nextFields) {
        // Where each field of the next state comes from: the state's carried
        // values, or the result; each as (place in the next state, place there).
        std::vector<std::pair<std::size_t, std::size_t>> fromCarried;
        std::vector<std::pair<std::size_t, std::size_t>> fromResult;
        std::vector<std::size_t> carriedAt;
        for (std::size_t i = 0; i < nextFields.size(); ++i) {
            if (step.writes.Has(nextFields[i])) {
                fromResult.emplace_back(i, fromResult.size());
            } else {
                const auto at =
                    std::find(stateFields_.begin(), stateFields_.end(), nextFields[i]) - stateFields_.begin();
                fromCarried.emplace_back(i, carriedAt.size());
                carriedAt.push_back(static_cast<std::size_t>(at));
            }
        }
        // The carried values are written once for all the results they go with.
        std::vector<double> nextValues(nextFields.size());
        const auto carry = [&](const double* carried) {
            for (const auto& [to, from] : fromCarried) nextValues[to] = carried[from];
        };
        const auto addNext = [&](StateTable& next, const double* result, std::uint64_t count) {
            for (const auto& [to, from] : fromResult) nextValues[to] = result[from];
            next.AddNew(nextValues.data(), count);
        };
        // A step that reads all of each state and has one result for it
        // (its dice all give the same) leads each state to one next state,
        // kept as it comes, as TakeOnEachState keeps them.
        if (projection.identity && results.counts.size() == states_.Size()) {
            StateTable next(nextFields.size());
            next.Reserve(states_.Size(), false);
            std::vector<double> carried(carriedAt.size());
            for (std::size_t state = 0; state < states_.Size(); ++state) {
                for (std::size_t i = 0; i < carriedAt.size(); ++i) carried[i] = states_.Values(state)[carriedAt[i]];
                carry(carried.data());
                const std::uint32_t p = projection.of[state];
                addNext(next, results.ValuesOf(p), states_.Count(state) * results.counts[p]);
            }
            states_ = std::move(next);
            return;
        }
        const Groups groups = GroupByCarried(carriedAt);
        // Room for every pair of a state and a result, which the states
        // cannot outnumber: reserved, not written, it costs no memory.
        std::size_t pairs = 0;
        for (std::size_t state = 0; state < states_.Size(); ++state) {
            const std::uint32_t p = projection.of[state];
            pairs += results.firsts[p + 1] - results.firsts[p];
        }
        StateTable next(nextFields.size());
        next.Reserve(std::min<std::size_t>(pairs, kStatesReserved), false);
        // Per numbered result, its outcomes in the group being taken, and the
        // group that last met it (plus one).
        std::vector<std::uint64_t> ofGroup(results.distinct.Size(), 0);
        std::vector<std::uint32_t> metIn(results.distinct.Size(), 0);
        std::vector<std::uint32_t> met;
        for (std::size_t g = 0; g + 1 < groups.starts.size(); ++g) {
            carry(groups.table.Values(g));
            if (groups.starts[g + 1] - groups.starts[g] == 1) {
                // A state alone in its group: its projection's results
                // differ from one another already.
                const std::uint32_t state = groups.states[groups.starts[g]];
                const std::uint32_t p = projection.of[state];
                for (std::size_t r = results.firsts[p]; r < results.firsts[p + 1]; ++r) {
                    addNext(next, results.ValuesOf(r), states_.Count(state) * results.counts[r]);
                }
                continue;
            }
            met.clear();
            const auto mark = static_cast<std::uint32_t>(g + 1);
            for (std::size_t at = groups.starts[g]; at < groups.starts[g + 1]; ++at) {
                const std::uint32_t state = groups.states[at];
                const std::uint32_t p = projection.of[state];
                for (std::size_t r = results.firsts[p]; r < results.firsts[p + 1]; ++r) {
                    const std::uint32_t number = results.numbers[r];
                    if (metIn[number] != mark) {
                        metIn[number] = mark;
                        ofGroup[number] = 0;
                        met.push_back(number);
                    }
                    ofGroup[number] += states_.Count(state) * results.counts[r];
                }
            }
            for (const std::uint32_t number : met) addNext(next, results.distinct.Values(number), ofGroup[number]);
        }
        states_ = std::move(next);
    }

    // The states by their values at `carriedAt`: the distinct values, and
    // the states of each one after another.
    struct Groups {
        StateTable table{0};
        std::vector<std::size_t> starts;  // of each group in `states`, and one more at the end
        std::vector<std::uint32_t> states;
    };

    Groups GroupByCarried(const std::vector<std::size_t>& carriedAt) const {
        Groups groups;
        groups.table = StateTable(carriedAt.size());
        std::vector<std::uint32_t> groupOf(states_.Size());
        // A step hands on the next states of one group of its own after
        // another, so a state often carries what the one before it did.
        std::vector<double> key(carriedAt.size());
        for (std::size_t state = 0; state < states_.Size(); ++state) {
            const double* values = states_.Values(state);
            for (std::size_t i = 0; i < carriedAt.size(); ++i) key[i] = values[carriedAt[i]];
            groupOf[state] = static_cast<std::uint32_t>(groups.table.AddInRun(key.data(), 1));
        }
        groups.starts.assign(groups.table.Size() + 1, 0);
        for (const std::uint32_t g : groupOf) ++groups.starts[g + 1];
        for (std::size_t g = 1; g < groups.starts.size(); ++g) groups.starts[g] += groups.starts[g - 1];
        std::vector<std::size_t> next(groups.starts.begin(), groups.starts.end() - 1);
        groups.states.resize(states_.Size());
        for (std::size_t state = 0; state < states_.Size(); ++state) {
            groups.states[next[groupOf[state]]++] = static_cast<std::uint32_t>(state);
        }
        return groups;
    }

    // Whether a step reads nothing earlier steps wrote, and every field the
    // states hold goes on: then its results are the same for every state.
    bool IsIndependent(const RunStep& step, const Fields& nextFields) const {
        if (!step.reads.Empty()) return false;
        return std::all_of(stateFields_.begin(), stateFields_.end(), [&](std::size_t field) {
            return std::find(nextFields.begin(), nextFields.end(), field) != nextFields.end();
        });
    }

    // A step whose results are the same for every state: taken once per
    // result of its dice, each value it writes counted for all the outcomes
    // at once, and each distinct result paired with every state. The pairs
    // differ from one another, so they need no search.
    void TakeIndependentStep(const RunStep& step, const std::vector<Combination>& combinations,
                             std::uint64_t laterOutcomes, const Fields& counted, const Fields& nextFields) {
        std::uint64_t all = 0;
        for (std::size_t state = 0; state < states_.Size(); ++state) all += states_.Count(state);
        // The fields of the next state the step writes, and its distinct results in them.
        Fields written;
        for (const std::size_t field : nextFields) {
            if (step.writes.Has(field)) written.push_back(field);
        }
        if (!counted.empty()) sink_.Expect(counted, combinations.size());
        StateTable results(written.size());
        std::vector<double> result(written.size());
        for (const auto& combination : combinations) {
            EconomyRecord record;
            Take(step, combination, record);
            if (!counted.empty()) sink_.Count(record, counted, all * laterOutcomes);
            for (std::size_t i = 0; i < written.size(); ++i) result[i] = record.*kRecordFields[written[i]].number;
            results.Add(result.data(), 1);
        }

        // Each next state: the state's own fields and the result's, in the
        // next state's order.
        StateTable next(nextFields.size());
        next.Reserve(states_.Size() * results.Size(), false);
        std::vector<double> values(nextFields.size());
        for (std::size_t state = 0; state < states_.Size(); ++state) {
            if (state % kStatesBetweenReports == 0) ReportProgress(state, states_.Size());
            for (std::size_t r = 0; r < results.Size(); ++r) {
                std::size_t held = 0;
                std::size_t wrote = 0;
                for (std::size_t i = 0; i < nextFields.size(); ++i) {
                    values[i] =
                        step.writes.Has(nextFields[i]) ? results.Values(r)[wrote++] : states_.Values(state)[held++];
                }
                next.AddNew(values.data(), states_.Count(state) * results.Count(r));
            }
        }
        ++stepsDone_;
        states_ = std::move(next);
        stateFields_ = nextFields;
    }

    void Take(const RunStep& step, const Combination& combination, EconomyRecord& record) {
        TakeOn(world_, step, combination, chosen_, record);
    }

    // What the states after step k hold: of the fields held now and those
    // the step writes, the ones a later needed step reads.
    Fields NextStateFields(std::size_t k, bool& goesOn) const {
        const FieldSet readLater = ReadAfter(k, needed_, kept_, goesOn);
        FieldSet held;
        for (const std::size_t field : stateFields_) held.Add(field);
        std::vector<std::size_t> fields = ((held | kRunSteps[k].writes) & readLater).Indices();
        for (const std::size_t field : fields) {
            if (!kRecordFields[field].IsNumber()) throw std::logic_error("a step reads a field that is no number");
        }
        return fields;
    }

    // Progress in thousandths of each step taken.
    void ReportProgress(std::size_t done, std::size_t of) const {
        ReportOrStop(progress_, kPerStep * stepsDone_ + kPerStep * done / of, kPerStep * stepsTaken_);
    }

    static constexpr std::uint64_t kPerStep = 1000;
    static constexpr std::size_t kStatesBetweenReports = 1024;
    static constexpr std::size_t kStatesReserved = std::size_t{1} << 18;

    const World& world_;
    FieldSet wanted_;
    FieldSet kept_;
    std::size_t stepLimit_;
    OutcomeSink& sink_;
    const Progress& progress_;
    std::array<DieShape, kDrawCount> dice_;
    std::uint64_t outcomes_;
    std::array<bool, kRunSteps.size()> needed_;
    std::uint64_t stepsTaken_;
    std::uint64_t stepsDone_ = 0;
    std::uint64_t drawnOutcomes_ = 1;
    StateTable states_{0};
    Fields stateFields_;
    ChosenDice chosen_;
};

}  // namespace

std::uint64_t OutcomeCount(const World& world) {
    std::uint64_t outcomes = 1;
    for (const DieShape die : RunDice(world.codes)) outcomes *= static_cast<std::uint64_t>(die.sides);
    return outcomes;
}

void CountOutcomes(const World& world, FieldSet wanted, OutcomeSink& sink, const Progress& progress) {
    OutcomeCounter(world, wanted, sink, progress).Run();
}

ReachedStates CountOutcomesBefore(const World& world, std::size_t stepLimit, FieldSet wanted, FieldSet kept,
                                  OutcomeSink& sink, const Progress& progress) {
    OutcomeCounter counter(world, wanted, sink, progress, stepLimit, kept);
    counter.Run();
    return std::move(counter).Reached();
}

std::uint64_t StepOutcomes(const World& world, std::size_t k) {
    std::uint64_t outcomes = 1;
    const auto dice = RunDice(world.codes);
    for (const DieShape die : StepDice(dice, k)) outcomes *= static_cast<std::uint64_t>(die.sides);
    return outcomes;
}

void ForEachResult(const World& world, std::size_t k, const EconomyRecord& start,
                   const std::function<void(const EconomyRecord&, std::uint64_t)>& each) {
    const auto dice = RunDice(world.codes);
    const RunStep& step = kRunSteps[k];
    const FreshFields written(step.writes.Indices());
    ChosenDice chosen;
    EconomyRecord record = start;
    for (const Combination& combination : Combinations(StepDice(dice, k))) {
        written.Reset(record);
        TakeOn(world, step, combination, chosen, record);
        each(record, 1);
    }
}

}  // namespace kolvane
