#pragma once

#include <cstdint>
#include <functional>

namespace kolvane {

// Told how far a long piece of work has got (done out of total), and asked
// whether to go on: answering false stops the work, which then ends by
// throwing Cancelled. Reading a table, rolling its economies, rolling a
// histogram and making a sheet all report and stop this one way, so one
// progress bar and one Cancel serve every front end's long work.
using Progress = std::function<bool(std::uint64_t done, std::uint64_t total)>;

// Thrown by work whose Progress answered false.
struct Cancelled {};

// Progress for work nobody watches: it always goes on.
inline bool NoProgress(std::uint64_t /*done*/, std::uint64_t /*total*/) {
    return true;
}

// Reports progress and throws Cancelled when told to stop.
inline void ReportOrStop(const Progress& progress, std::uint64_t done, std::uint64_t total) {
    if (progress && !progress(done, total)) throw Cancelled{};
}

// A part of a larger piece of work: its progress reported as the share from
// `from` to `to` (0 to 1) of the whole's.
inline Progress Within(Progress whole, double from, double to) {
    return [whole = std::move(whole), from, to](std::uint64_t done, std::uint64_t total) {
        constexpr std::uint64_t kWhole = 1000000;
        const double share = total == 0 ? 1.0 : static_cast<double>(done) / static_cast<double>(total);
        return whole(static_cast<std::uint64_t>((from + share * (to - from)) * kWhole), kWhole);
    };
}

}  // namespace kolvane
