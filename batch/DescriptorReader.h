#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kolvane {

// A UTF-8 byte-order mark, which some editors put at the start of a text file.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Reads an open file descriptor (a file, a pipe, standard input) in blocks,
// retrying interrupted reads, and drops a UTF-8 byte-order mark at the very
// start, also when it arrives alone in a pipe's first read. The first block
// holds at least kFirstBlockLeast bytes unless the input is shorter, enough
// to tell what kind of file it is. The descriptor stays open. A descriptor
// that does not wait (a named pipe opened so) is waited on here, in short
// turns, asking between them whether it is still wanted.
class DescriptorReader {
public:
    static constexpr std::size_t kBlockSize = std::size_t{1} << 16;
    static constexpr std::size_t kFirstBlockLeast = 512;

    // name is how messages call the input ("worlds.csv", "standard input").
    DescriptorReader(int fd, std::string name);

    // The next bytes, valid until the next call; empty only at the end of the
    // input. Throws InputError when the input cannot be read, and Cancelled
    // when, while waiting for bytes, it is no longer wanted.
    std::string_view Next();

    // Asked while waiting for a pipe's bytes; answering false stops the reading.
    void SetStillWanted(std::function<bool()> stillWanted) { stillWanted_ = std::move(stillWanted); }

    const std::string& Name() const { return name_; }
    // The size of a regular file when reading began; nothing for a pipe or
    // a terminal.
    std::optional<std::uint64_t> FileSize() const { return fileSize_; }
    // Whether the input started with a UTF-8 byte-order mark (known after the first Next).
    bool SawByteOrderMark() const { return sawMark_; }

private:
    std::size_t ReadSome(std::size_t offset);
    void WaitForBytes();

    int fd_;
    std::string name_;
    std::string buffer_;
    std::optional<std::uint64_t> fileSize_;
    bool first_ = true;
    bool sawMark_ = false;
    bool waitsHere_ = false;  // the descriptor's own reads do not wait
    std::function<bool()> stillWanted_;
};

}  // namespace kolvane
