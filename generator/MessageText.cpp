#include "generator/MessageText.h"

namespace kolvane {
namespace {

// The length of the UTF-8 sequence at the start of text, or 0 when it is
// not a well-formed one (overlong forms and surrogates included).
std::size_t SequenceLength(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    }
    return length;
}

std::string QuotedUpTo(std::string_view value, std::size_t longest) {
    std::string text = "'";
    std::size_t characters = 0;
    while (!value.empty() && characters < longest) {
        const std::size_t length = SequenceLength(value);
        const auto c = static_cast<unsigned char>(value.front());
        if (length == 0 || c < 0x20 || c == 0x7f) {
            text += '?';
        } else {
            text.append(value.substr(0, length));
        }
        value.remove_prefix(length == 0 ? 1 : length);
        ++characters;
    }
    if (!value.empty()) text += "...";
    text += '\'';
    return text;
}

}  // namespace

std::string Quoted(std::string_view value) {
    return QuotedUpTo(value, 40);
}

std::string QuotedPath(std::string_view path) {
    return QuotedUpTo(path, path.size());
}

std::optional<std::size_t> CharacterCount(std::string_view text) {
    std::size_t characters = 0;
    while (!text.empty()) {
        const std::size_t length = SequenceLength(text);
        if (length == 0) return std::nullopt;
        text.remove_prefix(length);
        ++characters;
    }
    return characters;
}

std::string_view FirstCharacter(std::string_view text) {
    if (text.empty()) return text;
    const std::size_t length = SequenceLength(text);
    return text.substr(0, length == 0 ? 1 : length);
}

std::string DescribeLength(std::string_view text) {
    const auto characters = CharacterCount(text);
    if (!characters) return " is not valid UTF-8 text";
    return " has " + std::to_string(*characters) + (*characters == 1 ? " character" : " characters");
}

}  // namespace kolvane
