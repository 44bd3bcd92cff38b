// Digit conversions: any text either is a digit whose value converts back to
// the same text, or has no value; any value either is a whole 0-16 whose
// digit converts back to it, or has no digit.
#include "generator/ProfileDigit.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto value = kolvane::ConversionA(text)) {
        if (*value < 0 || *value > 16) std::abort();
        if (kolvane::ConversionB(*value) != text) std::abort();
    }
    if (size >= sizeof(double)) {
        double value;
        std::memcpy(&value, data, sizeof value);
        if (const auto digit = kolvane::ConversionB(value)) {
            if (digit->View().size() != 1 || kolvane::ConversionA(*digit) != static_cast<int>(value)) std::abort();
        } else if (value >= 0 && value <= 16 && std::floor(value) == value) {
            std::abort();  // a whole value in range must have a digit
        }
    }
    return 0;
}
