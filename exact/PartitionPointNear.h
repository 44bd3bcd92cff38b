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
    std::size_t count = hi - lo;
    while (count > 0) {
        const std::size_t half = count / 2;
        if (inPrefix(lo + half)) {
            lo += half + 1;
            count -= half + 1;
        } else {
            count = half;
        }
    }
    return lo;
}

}  // namespace kolvane
