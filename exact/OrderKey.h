#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace kolvane {

// A double's bits as a whole number that sorts as the values do: negative
// values reversed below the positive ones, zero and negative zero as one.
// Sorting and selecting by it needs no comparison of doubles, which a NaN
// would upset, and a radix can split it.
// (Adding zero makes negative zero positive, without a branch.)
inline std::uint64_t OrderKey(double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value + 0.0);
    return (bits >> 63) != 0 ? ~bits : bits | (std::uint64_t{1} << 63);
}

// Whether two doubles have the same bits: zero and negative zero differ,
// as they do in a record, so a state or a result is told apart by them.
inline bool SameBits(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

inline double ValueOfOrderKey(std::uint64_t key) {
    const std::uint64_t bits = (key >> 63) != 0 ? key & ~(std::uint64_t{1} << 63) : ~key;
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

}  // namespace kolvane
