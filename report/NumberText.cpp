#include "report/NumberText.h"

#include "report/NumberFormat.h"

// {fmt} is used header-only, so the conversion is compiled with the code
// that calls it.
#include <fmt/format.h>

#include <sys/mman.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace kolvane {

namespace {

constexpr int kRoom = 32;

// Wide enough for every whole double the fixed form shows (below 10^22).
__extension__ using WholeDigits = unsigned __int128;

// The two digits of 0 to 99, for an exponent.
constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Exactly eight digits, leading zeros included, of a number below 10^8,
// all at once in the bytes of one 64-bit word: split into halves of four
// digits, each half into pairs, each pair into digits, by multiplications
// that divide by 10000, 100 and 10 for numbers this small.
[[gnu::always_inline]] inline void EightDigits(char* out, std::uint32_t value) {
    const std::uint64_t halves = (value / 10000) | (std::uint64_t{value % 10000} << 32);
    const std::uint64_t highPairs = ((halves * 10486) >> 20) & ((std::uint64_t{0x7F} << 32) | 0x7F);
    const std::uint64_t pairs = ((halves - 100 * highPairs) << 16) + highPairs;
    std::uint64_t tens = ((pairs * 103) >> 10) & ((std::uint64_t{0xF} << 48) | (std::uint64_t{0xF} << 32) |
                                                  (std::uint64_t{0xF} << 16) | std::uint64_t{0xF});
    tens += (pairs - 10 * tens) << 8;
    const std::uint64_t digits = tens + 0x3030303030303030;
    std::memcpy(out, &digits, 8);
}

constexpr std::uint64_t kTenToThe[] = {1,
                                       10,
                                       100,
                                       1000,
                                       10000,
                                       100000,
                                       1000000,
                                       10000000,
                                       100000000,
                                       1000000000,
                                       10000000000,
                                       100000000000,
                                       1000000000000,
                                       10000000000000,
                                       100000000000000,
                                       1000000000000000,
                                       10000000000000000,
                                       100000000000000000};

// How many digits a significand (1 to 10^17 - 1) has: from its bit width,
// 1233/4096 being just above log10(2), then one comparison.
int DigitCount(std::uint64_t value) {
    const int estimate = (static_cast<int>(std::bit_width(value)) * 1233) >> 12;
    return estimate + 1 - (value < kTenToThe[estimate] ? 1 : 0);
}

// The digits of a significand (at most 17), made as a leading digit and two
// eight-digit blocks: the work of a few multiplications rather than one
// division a digit pair.
struct Digits {
    // The digits end at 17; the room after them lets the copies below move
    // whole blocks of eight (what lies past the digits is copied past the
    // end of the text, never into it).
    char text[40];
    int count;
    const char* First() const { return text + 17 - count; }

    explicit Digits(std::uint64_t value) : count(DigitCount(value)) {
        text[0] = static_cast<char>('0' + value / kTenToThe[16]);
        const std::uint64_t rest = value % kTenToThe[16];
        EightDigits(text + 1, static_cast<std::uint32_t>(rest / kTenToThe[8]));
        EightDigits(text + 9, static_cast<std::uint32_t>(rest % kTenToThe[8]));
    }
};

// Copies up to 17 digits in blocks of eight, writing at most 17 characters
// past `to` (the callers leave that room).
void CopyDigits(char* to, const char* from, int count) {
    std::memcpy(to, from, 8);
    if (count > 8) std::memcpy(to + 8, from + 8, 8);
    if (count > 16) to[16] = from[16];
}

// The exact whole value of a double of up to 22 digits: the fixed form of a
// large whole number shows its true digits, not the shortest ones padded
// with zeros (12345678901234567168, not 12345678901234567000).
char* WholeNumber(char* out, double value) {
    if (value < 18446744073709551616.0) return std::to_chars(out, out + kRoom, static_cast<std::uint64_t>(value)).ptr;
    auto rest = static_cast<WholeDigits>(value);
    char digits[40];
    char* start = digits + sizeof digits;
    while (rest > 0) {
        *--start = static_cast<char>('0' + static_cast<int>(rest % 10));
        rest /= 10;
    }
    const auto length = static_cast<std::size_t>(digits + sizeof digits - start);
    std::memcpy(out, start, length);
    return out + length;
}

char* Exponent(char* out, int power) {
    *out++ = 'e';
    *out++ = power < 0 ? '-' : '+';
    power = std::abs(power);
    if (power >= 100) {
        *out++ = static_cast<char>('0' + power / 100);
        power %= 100;
    }
    std::memcpy(out, kPairs + std::ptrdiff_t{2} * power, 2);
    return out + 2;
}

}  // namespace

char* WriteShortest(char* out, double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    // Infinity, NaN and zero have no digits to find.
    if (((bits >> 52) & 0x7FF) == 0x7FF || (bits << 1) == 0) return std::to_chars(out, out + kRoom, value).ptr;
    if (bits >> 63) {
        *out++ = '-';
        value = -value;
    }
    const auto decimal = fmt::detail::dragonbox::to_decimal(value);
    const Digits digits(decimal.significand);
    const int count = digits.count;
    const char* first = digits.First();
    const int exponent = decimal.exponent;        // value = digits x 10^exponent
    const int scientific = exponent + count - 1;  // value = d.ddd x 10^scientific

    // Digits on both sides of the point, the usual case: the fixed form is
    // then always the shorter.
    if (exponent < 0 && scientific >= 0) {
        const int whole = scientific + 1;
        CopyDigits(out, first, whole);
        out[whole] = '.';
        CopyDigits(out + whole + 1, first + whole, count - whole);
        return out + count + 1;
    }
    // Otherwise the fixed form wins unless the scientific one is shorter.
    const int scientificLength = count + (count > 1 ? 1 : 0) + (std::abs(scientific) >= 100 ? 5 : 4);
    if (exponent >= 0 && count + exponent <= scientificLength) return WholeNumber(out, value);
    const int zeros = -scientific - 1;  // after the point, for a number below one
    if (exponent < 0 && 2 + zeros + count <= scientificLength) {
        // At most three zeros, or the scientific form would be the shorter.
        constexpr std::string_view kZeros = "0.00000000";
        std::copy_n(kZeros.data(), kZeros.size(), out);
        CopyDigits(out + 2 + zeros, first, count);
        return out + 2 + zeros + count;
    }
    out[0] = first[0];
    if (count == 1) return Exponent(out + 1, scientific);
    out[1] = '.';
    CopyDigits(out + 2, first + 1, count - 1);
    return Exponent(out + count + 1, scientific);
}

bool IsPlainInteger(double value) {
    // Up to 2^53 every whole double is exact as a 64-bit integer, and the
    // round trip through one tells a whole number from the rest.
    constexpr double kExactIntegers = 9007199254740992.0;
    return std::fabs(value) < kExactIntegers && static_cast<double>(static_cast<std::int64_t>(value)) == value;
}

namespace {

constexpr std::size_t kLongestNumber = CachedNumberText::kRoom;

// A whole double beyond 2^53 that the shortest form writes in full
// ("12345678901234567168"): the real form gives it a fraction too.
bool IsLargeWholeNumber(double value) {
    return std::isfinite(value) && value == std::trunc(value);
}

// Writes the machine form at out, which has kLongestNumber characters of
// room (the longest shortest-form double, "-2.2250738585072014e-308", has
// 24; the real form adds at most ".0"), and returns the end.
[[gnu::always_inline]] inline char* WriteNumber(char* out, double value, NumberForm form) {
    value = WithoutNegativeZero(value);
    if (IsPlainInteger(value)) {
        out = std::to_chars(out, out + kLongestNumber, static_cast<std::int64_t>(value)).ptr;
    } else {
        char* const start = out;
        out = WriteShortest(out, value);
        if (form != NumberForm::Real || !IsLargeWholeNumber(value)) return out;
        if (std::string_view(start, static_cast<std::size_t>(out - start)).find('e') != std::string_view::npos) {
            return out;
        }
    }
    if (form == NumberForm::Real) {
        *out++ = '.';
        *out++ = '0';
    }
    return out;
}

}  // namespace

void AppendNumber(std::string& out, double value, NumberForm form) {
    char buffer[kLongestNumber];
    out.append(buffer, WriteNumber(buffer, value, form));
}

void AppendExactNumber(std::string& out, double value) {
    AppendNumber(out, value, NumberForm::Exact);
}

void AppendRealNumber(std::string& out, double value) {
    AppendNumber(out, value, NumberForm::Real);
}

// All-zero bytes are empty entries. A mapping of its own gives them as the
// pages are first touched; calloc would write them all whenever the heap
// can hold the block.
CachedNumberText::Entries CachedNumberText::NewEntries() {
    void* entries =
        ::mmap(nullptr, kEntries * sizeof(Entry), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (entries == MAP_FAILED) throw std::bad_alloc();
    return Entries(static_cast<Entry*>(entries));
}

void CachedNumberText::FreeEntries::operator()(Entry* entries) const {
    ::munmap(entries, kEntries * sizeof(Entry));
}

void CachedNumberText::Fill(Entry& entry, std::uint64_t bits, double value) const {
    if (nonFiniteAsNull_ && !std::isfinite(value)) {
        std::memcpy(entry.text, "null", 4);
        entry.length = 4;
    } else {
        entry.length = static_cast<std::uint8_t>(WriteNumber(entry.text, value, form_) - entry.text);
        if (decimal_ != '.') std::replace(entry.text, entry.text + entry.length, '.', decimal_);
    }
    entry.bits = bits;
}

}  // namespace kolvane
