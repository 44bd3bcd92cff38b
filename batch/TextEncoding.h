#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kolvane {

// The encodings a text file of worlds is read in: UTF-8, UTF-16 in either
// byte order (Excel's "Unicode Text"), and Windows-1252 (Excel's plain CSV
// on Windows in Western Europe and the Americas).
enum class TextEncoding { Utf8, Utf16LE, Utf16BE, Windows1252 };

// The encodings a user chooses among when a file does not say, in the
// order they are offered (UTF-16's byte order follows from the text).
inline constexpr std::array<TextEncoding, 3> kChosenEncodings = {TextEncoding::Utf8, TextEncoding::Utf16LE,
                                                                 TextEncoding::Windows1252};

// The encoding a user names: "utf-8", "utf-16" (little-endian unless the
// byte-order mark says otherwise), "utf-16le", "utf-16be", "windows-1252"
// (also "cp1252"), in any letter case; nothing for another name.
std::optional<TextEncoding> EncodingNamed(std::string_view name);
// How messages name an encoding ("UTF-8", "UTF-16", "Windows-1252").
std::string_view EncodingTitle(TextEncoding encoding);
// The name that EncodingNamed reads back ("utf-8", "utf-16", "windows-1252").
std::string_view EncodingKey(TextEncoding encoding);

// Turns text in an encoding into UTF-8 a block at a time, through the C
// library's iconv; a character split between two blocks is put together.
// A byte Windows-1252 leaves undefined becomes the control character of
// the same number, as Windows reads it; a broken UTF-16 character becomes
// U+FFFD.
class TextDecoder {
public:
    explicit TextDecoder(TextEncoding encoding);
    ~TextDecoder();
    TextDecoder(const TextDecoder&) = delete;
    TextDecoder& operator=(const TextDecoder&) = delete;

    // The UTF-8 of the next bytes, valid until the next call.
    std::string_view Decode(std::string_view bytes);
    // What is left at the end: a character cut off, as U+FFFD.
    std::string_view Finish();

private:
    void Convert(std::string_view bytes);

    TextEncoding encoding_;
    void* iconv_;
    std::string pending_;  // the start of a character split between blocks
    std::string out_;
};

// Tells, a block at a time, whether text is valid UTF-8, and when it is
// not, which encoding it most likely is in: UTF-16 when every other byte
// is zero, else Windows-1252.
class Utf8Check {
public:
    void Add(std::string_view bytes);
    bool Valid() const { return invalid_ == 0 && state_ == 0; }
    // Nothing while the text is valid UTF-8.
    std::optional<TextEncoding> LikelyEncoding() const;

private:
    unsigned state_ = 0;  // continuation bytes still due
    std::uint64_t invalid_ = 0;
    std::uint64_t bytes_ = 0;
    std::uint64_t zerosAtEven_ = 0, zerosAtOdd_ = 0;
};

}  // namespace kolvane
