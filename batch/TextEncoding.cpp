/*
 * Converts table text from a chosen encoding to UTF-8 and guesses an encoding from raw bytes.
 * EncodingNamed, EncodingTitle and EncodingKey map between user names, message titles and the
 * enum. TextDecoder wraps one iconv handle per decoder: Decode may be called for each block,
 * carrying a split character over in pending_, then Finish once. Utf8Check is fed the same blocks
 * independently and keeps counts across them.
 */
#include "batch/TextEncoding.h"

#include <iconv.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <stdexcept>
#include <utility>

namespace kolvane {
namespace {

std::string Lowered(std::string_view text) {
    std::string lowered(text);
    // The unsigned char cast keeps bytes above 0x7F from reaching tolower as negative values.
    for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lowered;
}

// The trailing return covers a value outside the enum.
const char* IconvName(TextEncoding encoding) {
    switch (encoding) {
        case TextEncoding::Utf8:
            return "UTF-8";
        case TextEncoding::Utf16LE:
            return "UTF-16LE";
        case TextEncoding::Utf16BE:
            return "UTF-16BE";
        case TextEncoding::Windows1252:
            return "WINDOWS-1252";
    }
    return "UTF-8";
}

// Encodes a code point up to 0xFFFF in one to three bytes; for example, 0xE9 gives C3 A9, and
// 0xFFFD gives EF BF BD.
void AppendUtf8(std::string& out, unsigned code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

constexpr unsigned kReplacement = 0xFFFD;

}  // namespace

std::optional<TextEncoding> EncodingNamed(std::string_view name) {
    const std::string key = Lowered(name);
    if (key == "utf-8" || key == "utf8") return TextEncoding::Utf8;
    // Plain "utf-16" and "unicode" both mean little-endian.
    if (key == "utf-16" || key == "utf16" || key == "utf-16le" || key == "utf16le" || key == "unicode") {
        return TextEncoding::Utf16LE;
    }
    if (key == "utf-16be" || key == "utf16be") return TextEncoding::Utf16BE;
    if (key == "windows-1252" || key == "cp1252" || key == "windows1252") return TextEncoding::Windows1252;
    return std::nullopt;
}

std::string_view EncodingTitle(TextEncoding encoding) {
    switch (encoding) {
        case TextEncoding::Utf8:
            return "UTF-8";
        case TextEncoding::Utf16LE:
        case TextEncoding::Utf16BE:
            return "UTF-16";
        case TextEncoding::Windows1252:
            return "Windows-1252";
    }
    return "UTF-8";
}

std::string_view EncodingKey(TextEncoding encoding) {
    switch (encoding) {
        case TextEncoding::Utf8:
            return "utf-8";
        case TextEncoding::Utf16LE:
            return "utf-16";
        case TextEncoding::Utf16BE:
            return "utf-16be";
        case TextEncoding::Windows1252:
            return "windows-1252";
    }
    return "utf-8";
}

TextDecoder::TextDecoder(TextEncoding encoding) : encoding_(encoding) {
    // The conversion always targets UTF-8. A failed open throws, so a constructed decoder always
    // holds a handle for the destructor to close.
    iconv_t handle = iconv_open("UTF-8", IconvName(encoding));
    // iconv_open's failure is (iconv_t)-1, which only a cast can name.
    if (handle == reinterpret_cast<iconv_t>(-1)) {  // NOLINT(performance-no-int-to-ptr)
        throw std::runtime_error(std::string("the C library cannot read ") + IconvName(encoding));
    }
    iconv_ = handle;
}

TextDecoder::~TextDecoder() {
    iconv_close(static_cast<iconv_t>(iconv_));
}

void TextDecoder::Convert(std::string_view bytes) {
    // The number of bytes skipped past an illegal sequence: one byte, or one UTF-16 unit.
    const std::size_t unit = encoding_ == TextEncoding::Utf16LE || encoding_ == TextEncoding::Utf16BE ? 2 : 1;
    // Bytes held back from the previous block go first, so a character split across blocks
    // converts whole.
    std::string input = std::exchange(pending_, {});
    input.append(bytes);
    char* in = input.data();
    std::size_t left = input.size();
    while (left > 0) {
        // Every input byte makes at most four bytes of UTF-8 (a UTF-16 pair, four).
        const std::size_t start = out_.size();
        // If this room falls short, iconv stops with E2BIG and the loop grows out_ again from
        // where output stopped.
        out_.resize(start + 2 * left + 8);
        char* out = out_.data() + start;
        std::size_t room = out_.size() - start;
        const std::size_t result = iconv(static_cast<iconv_t>(iconv_), &in, &left, &out, &room);
        // Trims out_ to the bytes iconv actually wrote.
        out_.resize(static_cast<std::size_t>(out - out_.data()));
        if (result != static_cast<std::size_t>(-1)) break;
        // EINVAL means an incomplete character ends the input; its bytes wait in pending_ for the
        // next call or for Finish.
        if (errno == EINVAL) {  // a character goes on in the next block
            pending_.assign(in, left);
            break;
        }
        if (errno == EILSEQ) {
            if (unit == 1) {
                // An illegal single byte is kept as the code point of the same number, so 0x81
                // becomes C2 81.
                AppendUtf8(out_, static_cast<unsigned char>(*in));
            } else {
                AppendUtf8(out_, kReplacement);
            }
            // The min guards a lone trailing byte of UTF-16.
            const std::size_t skipped = std::min(unit, left);
            in += skipped;
            left -= skipped;
        }
        // E2BIG: more room on the next round.
    }
}

std::string_view TextDecoder::Decode(std::string_view bytes) {
    out_.clear();
    Convert(bytes);
    return out_;
}

std::string_view TextDecoder::Finish() {
    out_.clear();
    // A character still incomplete at the end becomes one U+FFFD.
    if (!pending_.empty()) {
        pending_.clear();
        AppendUtf8(out_, kReplacement);
    }
    return out_;
}

// Zero bytes are counted by offset parity over the whole stream, since bytes_ persists across
// blocks. A sequence cut short counts once as invalid, and the interrupting byte is then read
// again as a new start. Lead bytes C0, C1 and F5 to FF count as invalid, as does a stray
// continuation byte.
void Utf8Check::Add(std::string_view bytes) {
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == 0) ++(bytes_ % 2 == 0 ? zerosAtEven_ : zerosAtOdd_);
        ++bytes_;
        if (state_ > 0) {
            if ((byte & 0xC0) == 0x80) {
                --state_;
                continue;
            }
            ++invalid_;
            state_ = 0;
        }
        if (byte < 0x80) continue;
        if (byte >= 0xC2 && byte <= 0xDF) {
            state_ = 1;
        } else if (byte >= 0xE0 && byte <= 0xEF) {
            state_ = 2;
        } else if (byte >= 0xF0 && byte <= 0xF4) {
            state_ = 3;
        } else {
            ++invalid_;
        }
    }
}

// Valid text with no zero bytes gives nothing. For example, "AB" in UTF-16LE is 41 00 42 00, so
// bytes_ is 4, half is 2 and zerosAtOdd_ is 2; 2 × 3 > 2 picks Utf16LE.
std::optional<TextEncoding> Utf8Check::LikelyEncoding() const {
    if (Valid() && zerosAtEven_ + zerosAtOdd_ == 0) return std::nullopt;
    // Text of Latin letters in UTF-16 has a zero in every other byte.
    const std::uint64_t half = bytes_ / 2;
    if (half > 0 && zerosAtOdd_ * 3 > half) return TextEncoding::Utf16LE;
    if (half > 0 && zerosAtEven_ * 3 > half) return TextEncoding::Utf16BE;
    // Text with few zeros counts as UTF-8 when valid and as Windows-1252 otherwise.
    if (Valid()) return std::nullopt;
    return TextEncoding::Windows1252;
}

}  // namespace kolvane
