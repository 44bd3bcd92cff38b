#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kolvane {

// Reads a file descriptor line by line through one fixed buffer, so a file
// of any length is read in constant memory. A UTF-8 byte-order mark at the
// very start is not part of the first line.
class LineReader {
public:
    // name is how messages call the input ("worlds.txt", "standard input").
    LineReader(int fd, std::string name);

    // The next line without its '\n', valid until the next call; false at the
    // end of the input. A last line without '\n' still counts. Throws
    // InputError when the input cannot be read or a line does not fit the
    // buffer.
    bool Next(std::string_view& line);

    // The number of the line Next returned last, counting from 1.
    std::uint64_t LineNumber() const { return lineNumber_; }

    static constexpr std::size_t kLongestLine = std::size_t{64} * 1024;

private:
    bool Fill();
    void SkipByteOrderMark();

    int fd_;
    std::string name_;
    std::vector<char> buffer_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    bool atEnd_ = false;
    bool markChecked_ = false;
    std::uint64_t lineNumber_ = 0;
};

}  // namespace kolvane
