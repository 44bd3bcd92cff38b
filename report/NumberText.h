#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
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

// Writes the shortest text that reads back as exactly `value`, character for
// character as std::to_chars(char*, char*, double) writes it: the fixed or
// the scientific form, whichever is shorter (fixed on a tie), a whole
// number in fixed form with all its digits, '.' for the decimal point. The
// shortest digits come from the Dragonbox algorithm of the {fmt} library,
// several times faster than the standard library's conversion here. Needs
// 32 characters of room; returns the end of the text.
char* WriteShortest(char* out, double value);

// Whether AppendExactNumber writes the value as a plain integer.
bool IsPlainInteger(double value);

// A whole number from 0 to 29, as a die or a whole figure of the record
// (an extension, the demand) always is, from a table: its digits, then how
// many there are.
inline constexpr std::size_t kSmallWholes = 30;
inline char* WriteSmallWhole(char* destination, unsigned whole) {
    static constexpr char kSmall[] =
        "0\0\0011\0\0012\0\0013\0\0014\0\0015\0\0016\0\0017\0\0018\0\0019\0\001"
        "10\00211\00212\00213\00214\00215\00216\00217\00218\00219\002"
        "20\00221\00222\00223\00224\00225\00226\00227\00228\00229\002";
    const std::size_t entry = std::size_t{3} * whole;
    std::memcpy(destination, kSmall + entry, 2);
    return destination + kSmall[entry + 2];
}

// A run's dice, 0 to 13 each, joined by commas.
template <std::size_t Count>
char* WriteDiceList(char* destination, const std::array<int, Count>& dice) {
    destination = WriteSmallWhole(destination, static_cast<unsigned>(dice[0]));
    for (std::size_t i = 1; i < Count; ++i) {
        *destination++ = ',';
        destination = WriteSmallWhole(destination, static_cast<unsigned>(dice[i]));
    }
    return destination;
}

// AppendNumber with a memory of recent values. Most figures of a batch take a
// handful of distinct values (a factor from a table, a whole number from a
// die), and turning a double into its shortest text is the dearest step of
// writing a row, so each figure keeps its own small cache.
class CachedNumberText {
public:
    // Room Write needs at its destination; it may fill all of it.
    static constexpr std::size_t kRoom = 32;

    // nonFiniteAsNull: infinity and NaN come out as null, as JSON needs.
    // decimal: the character before the decimals (a comma for the CSV of
    // spreadsheets that take one).
    explicit CachedNumberText(NumberForm form = NumberForm::Exact, bool nonFiniteAsNull = false, char decimal = '.')
        : form_(form), nonFiniteAsNull_(nonFiniteAsNull), decimal_(decimal), entries_(NewEntries()) {}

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

    // Entries zeroed by the system as they are first touched, so a cache
    // costs nothing to make and only the memory its figure's values use.
    struct FreeEntries {
        void operator()(Entry* entries) const;
    };
    using Entries = std::unique_ptr<Entry[], FreeEntries>;
    static Entries NewEntries();

    // Thousands of entries cover the figures that repeat (a trade takes some
    // 150 values, a multiplier some thousands); the products of several dice
    // miss whatever the size.
    static constexpr int kIndexBits = 12;
    static constexpr std::size_t kEntries = std::size_t{1} << kIndexBits;
    NumberForm form_;
    bool nonFiniteAsNull_;
    char decimal_;
    Entries entries_;
};

// A whole figure of the record, which the rules keep between 0 and 22,
// written from the table rather than the figure's cache; any other value
// goes through the cache.
inline char* WriteWholeFigure(char* destination, double value, CachedNumberText& cache) {
    if (!(value >= 0 && value < kSmallWholes)) return cache.Write(destination, value);
    const auto whole = static_cast<unsigned>(value);
    if (whole != value) return cache.Write(destination, value);
    return WriteSmallWhole(destination, whole);
}

}  // namespace kolvane
