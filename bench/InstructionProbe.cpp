// Runs one piece of the work a fixed number of times, so that an
// instruction counter (callgrind) run with two counts gives its cost per
// repetition, free of start-up: bench/throughput.py measures with it.
//
// Usage: instruction_probe WORKLOAD COUNT
//   draws    the reseed of a seeded run and its seven dice
//   rules    a seeded run: the record, no text
//   report   a seeded run and its report text
#include "generator/Dice.h"
#include "generator/RandomSource.h"
#include "generator/RunEconomy.h"
#include "generator/World.h"
#include "report/FormatReport.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using namespace kolvane;

// Every stage of the rules has work to do: industrial and rich, two starports.
World ExampleWorld() {
    return {*ParseProfile("766A500"), *ParseTradeCodes("Ag,Ri"), *ParseStarports("A,B")};
}

// Keeps the optimiser from dropping a result nothing else reads.
volatile std::uint64_t sink;

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: instruction_probe draws|rules|report COUNT\n", stderr);
        return 2;
    }
    const std::string_view workload = argv[1];
    const auto count = std::strtoull(argv[2], nullptr, 10);
    const World world = ExampleWorld();
    KeyedRandomSource source(42);
    source.SelectWorld("Regina");
    const auto dice = RunDice(world.codes);
    std::uint64_t total = 0;
    for (std::uint64_t i = 0; i < count; ++i) {
        source.SelectRepetition(i);
        if (workload == "draws") {
            source.Reseed();
            for (const DieShape die : dice) total += static_cast<std::uint64_t>(Roll(source, die));
        } else if (workload == "rules") {
            total += static_cast<std::uint64_t>(RunEconomy(world, source).record.Resources);
        } else if (workload == "report") {
            const RunOutcome outcome = RunEconomy(world, source);
            total += FormatReport(outcome.record, NumberSeparators::English()).size();
        } else {
            std::fprintf(stderr, "instruction_probe: unknown workload %s\n", argv[1]);
            return 2;
        }
    }
    sink = total;
    return 0;
}
