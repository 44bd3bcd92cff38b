#pragma once

#include "batch/Progress.h"
#include "exact/StateTable.h"
#include "generator/EconomyRecord.h"
#include "generator/RecordFields.h"
#include "generator/World.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace kolvane {

// What a count of outcomes hands on, step by step: after each step, a record
// whose fields (those the step wrote that were asked for) hold the values
// that `count` of the world's outcomes give them.
class OutcomeSink {
public:
    virtual ~OutcomeSink() = default;
    virtual void Count(const EconomyRecord& record, std::span<const std::size_t> fields, std::uint64_t count) = 0;
    // Before every step that counts fields: up to this many records will
    // come, each for these fields, the same as Count is then handed.
    virtual void Expect(std::span<const std::size_t> /*fields*/, std::size_t /*records*/) {}
};

// How many equally likely outcomes a world's seven dice have: the product of
// their sizes, at most 12^6 x 10.
std::uint64_t OutcomeCount(const World& world);

// Counts every outcome of a world's dice for the fields asked for, without
// trying each outcome: the generator's own steps are taken in turn on each
// distinct state the earlier steps reached, once for each result of the dice
// the step draws, and the outcomes that reach the same values of what later
// steps read are counted together from then on. Steps nothing asked for
// needs are left out. Every value of every asked field reaches the sink, and
// for each field the counts add up to OutcomeCount(world).
// Progress counts the states a step has taken, in thousandths of each step;
// answering false throws Cancelled.
void CountOutcomes(const World& world, FieldSet wanted, OutcomeSink& sink, const Progress& progress = NoProgress);

// The distinct states the count reached after its last step, each the values
// of `fields` (in record order) with how many outcomes of the dice drawn so
// far reach it.
struct ReachedStates {
    std::vector<std::size_t> fields;
    StateTable states{0};
};

// As CountOutcomes, taking only the steps before `stepLimit`, and handing
// back the states then reached over the fields of `kept` (which those steps
// must write). A count that goes on its own way from there, as the
// government's products do, starts from them.
ReachedStates CountOutcomesBefore(const World& world, std::size_t stepLimit, FieldSet wanted, FieldSet kept,
                                  OutcomeSink& sink, const Progress& progress = NoProgress);

// How many outcomes step k's own dice have.
std::uint64_t StepOutcomes(const World& world, std::size_t k);

// Takes step k on a copy of `start` once for each result of the step's dice,
// handing every record to `each` with how many of the dice's outcomes give it.
void ForEachResult(const World& world, std::size_t k, const EconomyRecord& start,
                   const std::function<void(const EconomyRecord&, std::uint64_t)>& each);

}  // namespace kolvane
