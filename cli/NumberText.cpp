#include "NumberText.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace kolvane {

bool IsPlainInteger(double value) {
    // Up to 2^53 every whole double is exact as a 64-bit integer.
    constexpr double kExactIntegers = 9007199254740992.0;
    return std::fabs(value) < kExactIntegers && value == std::trunc(value);
}

void AppendExactNumber(std::string& out, double value) {
    std::array<char, 32> buffer;
    std::to_chars_result result;
    if (IsPlainInteger(value)) {
        // -0.0 is whole too and prints as 0.
        result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), static_cast<std::int64_t>(value));
    } else {
        result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    }
    out.append(buffer.data(), result.ptr);
}

}  // namespace kolvane
