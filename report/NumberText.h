#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace kolvane {

// How machine-readable output writes a number. Both forms are the shortest
// text that reads back as exactly the same double, with '.' for the decimal
// point whatever the locale.
enum class NumberForm {
    // Whole numbers as plain integers ("10"), others as they come ("0.22", "5e-07").
    Exact,
    // Always with a fraction or an exponent ("10.0", "0.5", "1e-07"), so a
    // JSON reader takes every value of a real-valued field as the same kind
    // of number, whether or not it happens to be whole.
    Real,
};

void AppendExactNumber(std::string& out, double value);
void AppendRealNumber(std::string& out, double value);
void AppendNumber(std::string& out, double value, NumberForm form);

// Whether AppendExactNumber writes the value as a plain integer.
bool IsPlainInteger(double value);

// AppendNumber with a memory of recent values. Most figures of a batch take a
// handful of distinct values (a factor from a table, a whole number from a
// die), and turning a double into its shortest text is the dearest step of
// writing a row, so each figure keeps its own small cache.
class CachedNumberText {
public:
    // Room Write needs at its destination; it may fill all of it.
    static constexpr std::size_t kRoom = 32;

    explicit CachedNumberText(NumberForm form = NumberForm::Exact) : form_(form) {}

    void Append(std::string& out, double value) {
        std::size_t length = 0;
        const char* text = Lookup(value, length);
        out.append(text, length);
    }
    // Writes the text at destination, which has kRoom bytes of room, and
    // returns the end of the text.
    char* Write(char* destination, double value) {
        std::size_t length = 0;
        const char* text = Lookup(value, length);
        // A copy of fixed size compiles to a few moves, far cheaper than one
        // of the exact length.
        std::memcpy(destination, text, kRoom);
        return destination + length;
    }

private:
    const char* Lookup(double value, std::size_t& length) {
        std::uint64_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        Entry& entry = entries_[(bits * 0x9e3779b97f4a7c15ULL) >> (64 - kIndexBits)];
        if (entry.length == 0 || entry.bits != bits) Fill(entry, bits, value);
        length = entry.length;
        return entry.text;
    }

    struct Entry {
        std::uint64_t bits = 0;
        std::uint8_t length = 0;  // 0: empty
        char text[kRoom] = {};    // room for the longest shortest-form double
    };
    void Fill(Entry& entry, std::uint64_t bits, double value) const;

    // A few dozen entries cover the figures that repeat; the others miss
    // whatever the size, and a small table stays in the fastest cache.
    static constexpr int kIndexBits = 6;
    static constexpr std::size_t kEntries = std::size_t{1} << kIndexBits;
    NumberForm form_;
    std::array<Entry, kEntries> entries_{};
};

}  // namespace kolvane
