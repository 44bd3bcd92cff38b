#pragma once

#include <string>

namespace kolvane {

// The characters the user's number settings put between thousands and before
// the decimals.
struct NumberSeparators {
    char decimal = '.';
    char thousands = ',';

    // The usual English settings: "1,234.5".
    static NumberSeparators English() { return {}; }
    // From the locale of the environment (LANG, LC_NUMERIC, ...). A locale
    // with no thousands separator (C, POSIX) or one that cannot be loaded
    // gives the English settings. Read once per process.
    static const NumberSeparators& FromEnvironment();

    friend bool operator==(const NumberSeparators&, const NumberSeparators&) = default;
};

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

std::string FormatGeneral(double value, const NumberSeparators& separators = NumberSeparators::English());
std::string FormatMoney(double value, const NumberSeparators& separators = NumberSeparators::English());
std::string FormatMultiplier(double value, const NumberSeparators& separators = NumberSeparators::English());

}  // namespace kolvane
