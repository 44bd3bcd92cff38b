/*
 * Draws a throttled progress line in place on a file descriptor and erases it afterwards.
 * MaybeDraw redraws at most once per kInterval, and Finish, which the destructor also runs, clears
 * only a line that was actually drawn.
 */
#include "cli/ProgressLine.h"

#include "cli/CliError.h"

#include <unistd.h>
#include <string>

namespace kolvane {

ProgressLine::ProgressLine(bool enabled, std::uint64_t total, std::string_view unit, int fd)
    : enabled_(enabled), total_(total), unit_(unit), fd_(fd), lastDraw_(std::chrono::steady_clock::now()) {}

void ProgressLine::MaybeDraw(std::uint64_t done) {
    const auto now = std::chrono::steady_clock::now();
    // lastDraw_ starts at construction, so the first draw also waits a full interval.
    if (now - lastDraw_ < kInterval) return;
    lastDraw_ = now;
    std::string line = "\r" + std::string(kMessagePrefix) + std::to_string(done);
    if (total_ > 0)
        line += " of " + std::to_string(total_) + " " + unit_ + " (" +
                std::to_string(static_cast<int>(100.0 * static_cast<double>(done) / static_cast<double>(total_))) +
                "%)";
    else
        line += " " + unit_;
    line += "\x1b[K";  // clear what a longer earlier line left behind
    // Progress is a courtesy: a failed write must not stop the run.
    [[maybe_unused]] const auto written = ::write(fd_, line.data(), line.size());
    drawn_ = true;
}

void ProgressLine::Finish() {
    if (!drawn_) return;
    drawn_ = false;
    constexpr char kClear[] = "\r\x1b[K";
    [[maybe_unused]] const auto written = ::write(fd_, kClear, sizeof kClear - 1);
}

}  // namespace kolvane
