/*
 * Builds quoted text for messages, showing control bytes and DEL as '?' and keeping bytes 0x80 and
 * above as they are. Quoted keeps at most 40 bytes; QuotedPath passes the path's own length, so it
 * is never cut.
 */
#include "MessageText.h"

namespace kolvane {

namespace {

std::string QuotedUpTo(std::string_view value, std::size_t longest) {
    std::string text = "'";
    for (std::size_t i = 0; i < value.size() && i < longest; ++i) {
        const auto c = static_cast<unsigned char>(value[i]);
        text += (c < 0x20 || c == 0x7f) ? '?' : value[i];
    }
    // For example, a 45-byte value shows its first 40 bytes followed by "...".
    if (value.size() > longest) text += "...";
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

}  // namespace kolvane
