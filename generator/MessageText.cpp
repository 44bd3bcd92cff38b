/*
 * Prepares arbitrary bytes for messages by walking them one UTF-8 sequence at a time. Malformed
 * bytes and terminal control characters become '?', long values are cut after a character count
 * and marked with '...', and the quoted forms wrap the result in single quotes. The same walk is
 * also used to count characters and to detect control characters.
 */
#include "generator/MessageText.h"

namespace kolvane {
namespace {

// The length of the UTF-8 sequence at the start of text, or 0 when it is
// not a well-formed one (overlong forms and surrogates included).
std::size_t SequenceLength(std::string_view text) {
    // The text must be non-empty, because byte(0) is read unchecked; every caller checks for empty
    // text first.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    // The narrowed second-byte ranges reject overlong forms (E0, F0), surrogates (ED) and code
    // points above U+10FFFF (F4). Leads C0, C1, F5-FF and stray continuation bytes fall to the
    // else branch.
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

// Whether the character at the start of text (of the given length) is one
// that steers a terminal: C0, DEL, or C1 (U+0080-U+009F, C2 80-C2 9F).
bool IsControl(std::string_view text, std::size_t length) {
    const auto lead = static_cast<unsigned char>(text.front());
    if (length == 1) return lead < 0x20 || lead == 0x7f;
    return length == 2 && lead == 0xC2 && static_cast<unsigned char>(text[1]) <= 0x9F;
}

std::string PrintableUpTo(std::string_view value, std::size_t longest) {
    std::string text;
    std::size_t characters = 0;
    while (!value.empty() && characters < longest) {
        const std::size_t length = SequenceLength(value);
        if (length == 0 || IsControl(value, length)) {
            text += '?';
        } else {
            text.append(value.substr(0, length));
        }
        // A malformed byte advances by one only, so "a", 0x80, "b" prints as "a?b", and each bad
        // byte counts as one character toward longest.
        value.remove_prefix(length == 0 ? 1 : length);
        ++characters;
    }
    // The ellipsis is added only when input remains beyond the limit.
    if (!value.empty()) text += "...";
    return text;
}

std::string QuotedUpTo(std::string_view value, std::size_t longest) {
    return "'" + PrintableUpTo(value, longest) + "'";
}

}  // namespace

std::string Quoted(std::string_view value) {
    return QuotedUpTo(value, 40);
}

std::string QuotedPath(std::string_view path) {
    // A path's byte count bounds its character count, so paths are never cut.
    return QuotedUpTo(path, path.size());
}

std::string PrintablePath(std::string_view path) {
    return PrintableUpTo(path, path.size());
}

bool HoldsControlCharacter(std::string_view text) {
    while (!text.empty()) {
        const std::size_t length = SequenceLength(text);
        // Malformed text counts as holding a control character.
        if (length == 0 || IsControl(text, length)) return true;
        text.remove_prefix(length);
    }
    return false;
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
