/*
 * Writes whole byte runs to a descriptor, looping over short writes and retrying interrupted ones,
 * and lets OutputBuffer pass its held text to a sink in one write.
 */
#include "report/ByteSink.h"

#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace kolvane {

int WriteAllOrError(int fd, std::string_view bytes, std::uint64_t* written) {
    while (!bytes.empty()) {
        const ssize_t count = ::write(fd, bytes.data(), bytes.size());
        if (count < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        bytes.remove_prefix(static_cast<std::size_t>(count));
        // Counted chunk by chunk, so after a failure this still tells how many bytes did reach the
        // file.
        if (written != nullptr) *written += static_cast<std::uint64_t>(count);
    }
    return 0;
}

void WriteAll(int fd, std::string_view bytes, std::string_view name) {
    if (const int error = WriteAllOrError(fd, bytes)) {
        throw OutputError(name, std::strerror(error));
    }
}

void OutputBuffer::Flush() {
    if (text_.empty()) return;
    sink_.Write(text_);
    text_.clear();
}

}  // namespace kolvane
