#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace kolvane {

// A progress line on the terminal for long batches, redrawn in place about
// four times a second. It draws nothing unless it was enabled (the caller
// enables it only when standard error is a terminal), and nothing during the
// first quarter second, so quick runs leave no trace.
class ProgressLine {
public:
    // total is 0 when the number of runs is not known in advance (input
    // read from a file or a pipe); unit names what is counted.
    ProgressLine(bool enabled, std::uint64_t total, std::string_view unit = "runs", int fd = 2);
    ~ProgressLine() { Finish(); }
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    // Called after every run with the number of runs done so far.
    void Update(std::uint64_t done) {
        if (enabled_) MaybeDraw(done);
    }
    // Clears the line if one was drawn.
    void Finish();

    static constexpr std::chrono::milliseconds kInterval{250};

private:
    void MaybeDraw(std::uint64_t done);

    bool enabled_;
    std::uint64_t total_;
    std::string unit_;
    int fd_;
    std::chrono::steady_clock::time_point lastDraw_;
    bool drawn_ = false;
};

}  // namespace kolvane
