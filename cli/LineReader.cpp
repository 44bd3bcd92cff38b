/*
 * Splits a descriptor's bytes into lines inside one buffer. Next looks for '\n' between begin_ and
 * end_. When it finds none, it calls Fill, which moves the unread tail to the front and reads more
 * bytes behind it. The lines it returns are views into that buffer, so the next call can move or
 * overwrite them. The byte-order mark is checked on the first call to Next.
 */
#include "cli/LineReader.h"

#include "cli/CliError.h"
#include "cli/InputFile.h"
#include "generator/MessageText.h"

#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace kolvane {

// One byte more than the longest line, so a line of exactly kLongestLine bytes still fits together
// with its '\n'.
LineReader::LineReader(int fd, std::string name) : fd_(fd), name_(std::move(name)), buffer_(kLongestLine + 1) {}

// Returns true when bytes were added and false at the end of the input, which it also records in
// atEnd_.
bool LineReader::Fill() {
    // Keep the unread tail and read behind it.
    if (begin_ > 0) {
        // The two ranges may overlap, so memmove and not memcpy.
        std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    // A full buffer starting at 0 means the unread bytes hold no '\n' and have filled all the
    // room. lineNumber_ + 1 names that line, because it has not been counted yet.
    if (end_ == buffer_.size()) {
        throw InputError(QuotedPath(name_) + " line " + std::to_string(lineNumber_ + 1) + " is longer than " +
                         std::to_string(kLongestLine) + " bytes");
    }
    while (true) {
        const ssize_t got = ::read(fd_, buffer_.data() + end_, buffer_.size() - end_);
        if (got > 0) {
            end_ += static_cast<std::size_t>(got);
            return true;
        }
        if (got == 0) {
            atEnd_ = true;
            return false;
        }
        // A read interrupted by a signal is retried; any other failure ends the reading.
        if (errno != EINTR) throw InputError("cannot read " + QuotedPath(name_) + ": " + std::strerror(errno));
    }
}

void LineReader::SkipByteOrderMark() {
    markChecked_ = true;
    while (end_ < kByteOrderMark.size() && !atEnd_) Fill();
    if (std::string_view(buffer_.data(), end_).starts_with(kByteOrderMark)) begin_ = kByteOrderMark.size();
}

bool LineReader::Next(std::string_view& line) {
    if (!markChecked_) SkipByteOrderMark();
    // After a Fill, the search resumes after the bytes already scanned. For example, with 10
    // unread bytes and no '\n', the search starts at 10 once the tail sits at 0.
    std::size_t searched = begin_;
    while (true) {
        const void* found = std::memchr(buffer_.data() + searched, '\n', end_ - searched);
        if (found) {
            const auto newline = static_cast<std::size_t>(static_cast<const char*>(found) - buffer_.data());
            // A '\r' before the '\n' stays part of the line.
            line = std::string_view(buffer_.data() + begin_, newline - begin_);
            begin_ = newline + 1;
            ++lineNumber_;
            return true;
        }
        if (atEnd_) {
            // A final '\n' followed by nothing yields no extra empty line; only bytes left after
            // the last '\n' make one.
            if (begin_ == end_) return false;
            line = std::string_view(buffer_.data() + begin_, end_ - begin_);
            begin_ = end_;
            ++lineNumber_;
            return true;
        }
        const std::size_t unread = end_ - begin_;
        // The result of Fill is not needed here; atEnd_ is tested on the next pass of the loop.
        Fill();
        searched = begin_ + unread;
    }
}

}  // namespace kolvane
