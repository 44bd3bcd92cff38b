#include "MessageText.h"

namespace kolvane {

std::string Quoted(std::string_view value) {
    constexpr std::size_t kLongest = 40;
    std::string text = "'";
    for (std::size_t i = 0; i < value.size() && i < kLongest; ++i) {
        const auto c = static_cast<unsigned char>(value[i]);
        text += (c < 0x20 || c == 0x7f) ? '?' : value[i];
    }
    if (value.size() > kLongest) text += "...";
    text += '\'';
    return text;
}

}  // namespace kolvane
