#pragma once

#include <cstdint>
#include <locale>
#include <optional>
#include <string>

namespace kolvane {

// The characters the user's number settings put between thousands and before
// the decimals. Some settings group no thousands at all (pt_PT: "90112,5").
struct NumberSeparators {
    char decimal = '.';
    std::optional<char> thousands = ',';

    // The usual English settings: "1,234.5".
    static NumberSeparators English() { return {}; }
    // The separators of a locale: its decimal separator, and its thousands
    // separator when it groups digits with one that differs from the
    // decimal. A separator outside ASCII (fr_FR's narrow no-break space)
    // is one byte of a longer character in the char facet; a plain space
    // stands in for a thousands separator and a full stop for a decimal
    // one, so the text stays one byte per character in every code page.
    static NumberSeparators FromLocale(const std::locale& locale);
    // From the numeric locale of the environment (LC_ALL, LC_NUMERIC, LANG
    // in that order). No locale set, the C and POSIX locales (which have no
    // number settings of their own) and a locale that cannot be loaded give
    // the English settings. Read once per process.
    static const NumberSeparators& FromEnvironment();

    friend bool operator==(const NumberSeparators&, const NumberSeparators&) = default;
};

// No figure is ever written "-0": negative zero reads as zero in every form,
// the machine form included.
constexpr double WithoutNegativeZero(double value) {
    return value == 0 ? 0.0 : value;
}

// Room that any one number needs in any form: the fixed form of the
// largest double with its separators.
inline constexpr std::size_t kMaxNumberText = 512;

// The forms below written into a caller's buffer of at least kMaxNumberText
// characters; each returns the end of what it wrote.
char* WriteGeneral(char* out, double value, const NumberSeparators& separators);
char* WriteMoney(char* out, double value, const NumberSeparators& separators);
char* WriteMultiplier(char* out, double value, const NumberSeparators& separators);

// General form: up to 15 significant digits, no trailing zeros, no decimal
// point for whole numbers (7, 5.2, 0.94).
void AppendGeneral(std::string& out, double value, const NumberSeparators& separators);
// Money form "#,##0.0###": grouped thousands, one to four decimals, rounded
// to four (100,000.0; 2.5; 0.0).
void AppendMoney(std::string& out, double value, const NumberSeparators& separators);
// Multiplier form "0.0###": as money, without grouping (1.0; 0.25).
void AppendMultiplier(std::string& out, double value, const NumberSeparators& separators);

// A count of things (runs, worlds), its thousands grouped as the money form
// groups them ("12,345").
void AppendCount(std::string& out, std::uint64_t count, const NumberSeparators& separators);
std::string FormatCount(std::uint64_t count, const NumberSeparators& separators);

std::string FormatGeneral(double value, const NumberSeparators& separators = NumberSeparators::English());
std::string FormatMoney(double value, const NumberSeparators& separators = NumberSeparators::English());
std::string FormatMultiplier(double value, const NumberSeparators& separators = NumberSeparators::English());

}  // namespace kolvane
