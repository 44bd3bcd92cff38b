#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace kolvane {

// A number for machine-readable output: whole numbers as plain integers
// ("10"), anything else as the shortest text that reads back as exactly the
// same double ("0.22", "5e-07"). Always '.' for the decimal point.
void AppendExactNumber(std::string& out, double value);

// Whether AppendExactNumber writes the value as a plain integer.
bool IsPlainInteger(double value);

}  // namespace kolvane

namespace kolvane {

// AppendExactNumber with a memory of recent values. Most figures of a batch
// take a handful of distinct values (a factor from a table, a whole number
// from a die), and turning a double into its shortest text is the dearest
// step of writing a row, so each figure keeps its own small cache.
class CachedNumberText {
public:
    // Room Write needs at its destination; it may fill all of it.
    static constexpr std::size_t kRoom = 32;

    void Append(std::string& out, double value);
    // Writes the text at destination, which has kRoom bytes of room, and
    // returns the end of the text.
    char* Write(char* destination, double value);

private:
    const char* Lookup(double value, std::size_t& length);

    struct Entry {
        std::uint64_t bits = 0;
        std::uint8_t length = 0;  // 0: empty
        char text[kRoom] = {};  // room for the longest shortest-form double
    };
    static constexpr std::size_t kEntries = 128;
    std::array<Entry, kEntries> entries_{};
};

}  // namespace kolvane
