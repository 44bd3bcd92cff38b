// The three number forms over arbitrary doubles: never empty, never a crash,
// the general form as the library's 15-digit conversion gives it, and the
// money and multiplier forms read back as the value rounded to four decimals.
#include "report/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

double ReadBack(std::string text) {
    std::erase(text, ',');
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc{} || result.ptr != text.data() + text.size()) std::abort();
    return value;
}

// The value rounded to four decimals, as the fixed form with four decimals gives it.
double RoundedToFour(double value) {
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 4);
    return ReadBack(std::string(buffer, result.ptr));
}

void CheckFixedForm(const std::string& text, double value, bool grouped) {
    if (text.empty()) std::abort();
    if (!std::isfinite(value)) return;
    const auto point = text.find('.');
    if (point == std::string::npos) std::abort();
    const auto decimals = text.size() - point - 1;
    if (decimals < 1 || decimals > 4) std::abort();
    if (!grouped && text.find(',') != std::string::npos) std::abort();
    if (ReadBack(text) != RoundedToFour(value)) std::abort();
}

// The general form is the library's 15-significant-digit general conversion,
// with an upper-case exponent mark and no sign on zero.
std::string ReferenceGeneral(double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    std::string text(buffer, result.ptr);
    for (char& c : text) {
        if (c == 'e') c = 'E';
    }
    if (text == "-0") text = "0";
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < sizeof(double)) return 0;
    double value;
    std::memcpy(&value, data, sizeof value);

    const std::string general = kolvane::FormatGeneral(value);
    if (general.empty()) std::abort();
    if (general != ReferenceGeneral(value)) std::abort();

    CheckFixedForm(kolvane::FormatMoney(value), value, true);
    CheckFixedForm(kolvane::FormatMultiplier(value), value, false);
    return 0;
}
