#pragma once

#include <algorithm>
#include <cstddef>

namespace kolvane {

// The first place in [first, last) where `inPrefix` stops holding, as
// std::partition_point finds it, searched out from `near` in steps that
// double: when the answer is close to it, the search ends in a few steps.
template <typename InPrefix>
std::size_t PartitionPointNear(std::size_t first, std::size_t last, std::size_t near, InPrefix inPrefix) {
    near = std::clamp(near, first, last);
    std::size_t lo = near;
    std::size_t hi = near;
    std::size_t step = 1;
    if (near < last && inPrefix(near)) {
        // The answer is past `near`: every place before lo holds.
        lo = hi = near + 1;
        while (hi < last && inPrefix(hi)) {
            lo = hi + 1;
            hi = std::min(last, hi + step);
            step *= 2;
        }
    } else {
        // The answer is at `near` or before: no place from hi on holds.
        while (lo > first && !inPrefix(lo - 1)) {
            hi = lo - 1;
            lo = lo - first > step ? lo - step : first;
            step *= 2;
        }
    }
    // Then halving, each step a choice of two places rather than a branch.
    std::size_t count = hi - lo;
    while (count > 1) {
        const std::size_t half = count / 2;
        lo = inPrefix(lo + half - 1) ? lo + half : lo;
        count -= half;
    }
    return lo + static_cast<std::size_t>(count == 1 && inPrefix(lo));
}

// The first place in [first, last) of an ascending list whose value is not
// below `bound` (LowerBound), and the first whose value is above it
// (UpperBound): as std::lower_bound and std::upper_bound find them, but each step a choice of two places rather
// than a branch, which a search among values the processor cannot foresee
// takes many times faster.
template <typename List, typename Value>
std::size_t LowerBound(const List& list, std::size_t first, std::size_t last, const Value& bound) {
    std::size_t count = last - first;
    while (count > 1) {
        const std::size_t half = count / 2;
        first = list[first + half - 1] < bound ? first + half : first;
        count -= half;
    }
    return first + static_cast<std::size_t>(count == 1 && list[first] < bound);
}

template <typename List, typename Value>
std::size_t UpperBound(const List& list, std::size_t first, std::size_t last, const Value& bound) {
    std::size_t count = last - first;
    while (count > 1) {
        const std::size_t half = count / 2;
        first = list[first + half - 1] <= bound ? first + half : first;
        count -= half;
    }
    return first + static_cast<std::size_t>(count == 1 && list[first] <= bound);
}

}  // namespace kolvane
