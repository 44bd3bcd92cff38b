#include "exact/ExactEconomy.h"
#include "exact/ExactSummary.h"
#include "exact/FreedMemory.h"
#include "generator/Dice.h"
#include "generator/RandomSource.h"
#include "generator/RunEconomy.h"
#include "report/FormatReport.h"
#include "report/GenerateEconomy.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <ctime>
#include <string>
#include <type_traits>
#include <vector>

namespace kolvane {
namespace {

// Population 7, government 6, law 6, tech A, multiplier 5; Hi and In ticked,
// starport B: every stage of the rules has work to do.
struct ExampleWorld {
    WorldProfile profile;
    TradeCodeSet codes;
    StarportSet starports;

    ExampleWorld() {
        const char* digits[] = {"7", "6", "6", "A", "5", "0", "0"};
        for (std::size_t field = 0; field < kProfileFieldCount; ++field) {
            SetProfileField(profile, field, digits[field]);
        }
        codes.Set(TradeCode::Hi);
        codes.Set(TradeCode::In);
        starports.Set(StarportType::B);
    }
};

template <typename Source>
Source MakeSource() {
    if constexpr (std::is_same_v<Source, SeededRandomSource>) {
        return SeededRandomSource(std::uint64_t{20240601});
    } else {
        return ClockRandomSource();
    }
}

// One full run as the window makes it: a fresh record, the reseed and seven
// draws, every figure and the report text.
template <typename Source>
void BM_GenerateEconomyWithReport(benchmark::State& state) {
    ExampleWorld world;
    Source source = MakeSource<Source>();
    for (auto _ : state) {
        EconomyRecord record;
        EconomyReport report =
            GenerateEconomy(world.profile, world.codes, world.starports, source, record, NumberSeparators::English());
        benchmark::DoNotOptimize(report.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GenerateEconomyWithReport<SeededRandomSource>)->Name("BM_GenerateEconomyWithReport/Seeded");
BENCHMARK(BM_GenerateEconomyWithReport<ClockRandomSource>)->Name("BM_GenerateEconomyWithReport/Clock");

// The two halves of a full run, to show where its time goes: the rules
// alone, and the report text of one filled record.
void BM_RunEconomyWithoutReport(benchmark::State& state) {
    ExampleWorld world;
    auto source = MakeSource<SeededRandomSource>();
    const World parsed{ConvertProfile(world.profile), world.codes, world.starports};
    for (auto _ : state) {
        RunOutcome outcome = RunEconomy(parsed, source);
        benchmark::DoNotOptimize(outcome);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RunEconomyWithoutReport);

void BM_FormatReportOnly(benchmark::State& state) {
    ExampleWorld world;
    auto source = MakeSource<SeededRandomSource>();
    const EconomyRecord record =
        RunEconomy({ConvertProfile(world.profile), world.codes, world.starports}, source).record;
    for (auto _ : state) {
        std::string report = FormatReport(record, NumberSeparators::English());
        benchmark::DoNotOptimize(report.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FormatReportOnly);

// The floor: the reseed and the seven dice of a run, nothing else.
template <typename Source>
void BM_SevenDraws(benchmark::State& state) {
    Source source = MakeSource<Source>();
    const auto dice = RunDice({});
    for (auto _ : state) {
        source.Reseed();
        int sum = 0;
        for (const DieShape die : dice) sum += Roll(source, die);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SevenDraws<SeededRandomSource>)->Name("BM_SevenDraws/Seeded");
BENCHMARK(BM_SevenDraws<ClockRandomSource>)->Name("BM_SevenDraws/Clock");

// The processor time of this thread, which other work on a busy machine
// disturbs far less than the wall clock.
double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double Median(std::vector<double> values) {
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// Every figure of one world over all of its dice outcomes, against the same
// world rolled 10,000 times with its report: the sampled histogram the exact
// one replaces. The two take turns in every iteration, so that a machine busy
// with other work slows both alike, and the ratios are exact over sampled
// processor time in a round, their median over the rounds reported (the
// goal: at most 1). Two exact measures: every figure's counts (what a
// histogram or a standing needs), and those with every figure's statistics
// (what --exact writes for a world). One untimed round first, so that
// neither side pays for the first use of its memory.
void BM_ExactAgainstTenThousandSampledRuns(benchmark::State& state) {
    constexpr int kSampledRuns = 10000;
    ExampleWorld example;
    const World world{ConvertProfile(example.profile), example.codes, example.starports};
    auto source = MakeSource<SeededRandomSource>();
    const auto counts = [&] {
        const ExactEconomy exact(world);
        benchmark::DoNotOptimize(exact.DeficitOutcomes());
    };
    const auto statistics = [&] {
        const ExactEconomy exact(world);
        for (std::size_t i = 0; i < kNumericFieldCount; ++i) benchmark::DoNotOptimize(SummaryOf(exact.Figure(i)));
    };
    const auto sampled = [&] {
        for (int run = 0; run < kSampledRuns; ++run) {
            EconomyRecord record;
            EconomyReport report = GenerateEconomy(example.profile, example.codes, example.starports, source, record,
                                                   NumberSeparators::English());
            benchmark::DoNotOptimize(report.data());
        }
    };
    counts();
    statistics();
    sampled();
    // Each round's times, and the median of each: a round that other work
    // on the machine slowed stands out at either end and is passed over.
    std::array<std::vector<double>, 3> seconds;  // counts, statistics, sampled
    std::array<std::vector<double>, 2> ratios;   // counts and statistics over sampled
    const auto time = [](auto&& work) {
        const double start = ThreadSeconds();
        work();
        return ThreadSeconds() - start;
    };
    for (auto _ : state) {
        const std::array<double, 3> round = {time(counts), time(statistics), time(sampled)};
        for (std::size_t i = 0; i < round.size(); ++i) seconds[i].push_back(round[i]);
        for (std::size_t i = 0; i < ratios.size(); ++i) ratios[i].push_back(round[i] / round[2]);
    }
    const char* names[] = {"counts_ms", "statistics_ms", "sampled_ms"};
    for (std::size_t i = 0; i < seconds.size(); ++i) state.counters[names[i]] = 1000 * Median(seconds[i]);
    state.counters["counts_ratio"] = Median(ratios[0]);
    state.counters["statistics_ratio"] = Median(ratios[1]);
    // And each side's fastest round against the other's: what each costs
    // when nothing else on the machine gets in its way.
    const auto fastest = [&](std::size_t i) { return *std::min_element(seconds[i].begin(), seconds[i].end()); };
    state.counters["counts_best_ratio"] = fastest(0) / fastest(2);
    state.counters["statistics_best_ratio"] = fastest(1) / fastest(2);
}
BENCHMARK(BM_ExactAgainstTenThousandSampledRuns)->Unit(benchmark::kMillisecond)->Iterations(100);

// Every figure's list in ascending order, as --distribution writes a figure:
// the products of several dice list a million values and more, which takes
// far longer than their counts, and is asked for one figure at a time.
void BM_ExactListsInOrder(benchmark::State& state) {
    ExampleWorld example;
    const World world{ConvertProfile(example.profile), example.codes, example.starports};
    for (auto _ : state) {
        const ExactEconomy exact(world);
        for (std::size_t i = 0; i < kNumericFieldCount; ++i) {
            benchmark::DoNotOptimize(exact.Figure(i).Sorted().Values().data());
        }
    }
}
BENCHMARK(BM_ExactListsInOrder)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace kolvane

// The programs' own start: the exact counts keep their freed memory.
int main(int argc, char** argv) {
    kolvane::KeepFreedMemoryForCounts();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
