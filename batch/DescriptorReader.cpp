#include "batch/DescriptorReader.h"

#include "batch/InputProblem.h"
#include "batch/Progress.h"
#include "generator/MessageText.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kolvane {

namespace {

// How long one wait for a pipe's bytes lasts before asking whether they are still wanted.
constexpr int kWaitMilliseconds = 100;

}  // namespace

DescriptorReader::DescriptorReader(int fd, std::string name)
    : fd_(fd), name_(std::move(name)), buffer_(kBlockSize, '\0') {
    struct stat status {};
    if (::fstat(fd_, &status) == 0 && S_ISREG(status.st_mode)) fileSize_ = static_cast<std::uint64_t>(status.st_size);
    const int flags = ::fcntl(fd_, F_GETFL);
    waitsHere_ = flags >= 0 && (flags & O_NONBLOCK) != 0;
}

// A pipe opened without waiting reads nothing until its writer comes, and
// then reads the end of the input once it has gone: its bytes are awaited
// here, in turns short enough for a Cancel to be heard.
void DescriptorReader::WaitForBytes() {
    pollfd ready{.fd = fd_, .events = POLLIN, .revents = 0};
    while (true) {
        const int result = ::poll(&ready, 1, kWaitMilliseconds);
        if (result > 0) return;
        if (result < 0 && errno != EINTR)
            throw InputError("cannot read " + QuotedPath(name_) + ": " + std::strerror(errno));
        if (stillWanted_ && !stillWanted_()) throw Cancelled{};
    }
}

std::string_view DescriptorReader::Next() {
    while (true) {
        std::size_t filled = 0;
        // The first block holds enough to tell the file's kind, a mark
        // included, unless the input is shorter.
        do {
            const std::size_t got = ReadSome(filled);
            if (got == 0) break;
            filled += got;
        } while (first_ && filled < kFirstBlockLeast);
        std::string_view block(buffer_.data(), filled);
        const bool marked = first_ && block.starts_with(kByteOrderMark);
        if (marked) block.remove_prefix(kByteOrderMark.size());
        if (marked) sawMark_ = true;
        first_ = false;
        // A read that brought the mark alone is not the end of the input.
        if (!block.empty() || !marked) return block;
    }
}

std::size_t DescriptorReader::ReadSome(std::size_t offset) {
    while (true) {
        if (waitsHere_) WaitForBytes();
        const ssize_t got = ::read(fd_, buffer_.data() + offset, buffer_.size() - offset);
        if (got >= 0) return static_cast<std::size_t>(got);
        if (errno == EAGAIN) continue;
        if (errno != EINTR) throw InputError("cannot read " + QuotedPath(name_) + ": " + std::strerror(errno));
    }
}

}  // namespace kolvane
