/*
 * Pins down the three number forms used in reports: FormatGeneral, the shortest text up to fifteen
 * significant digits with no grouping; FormatMoney, with thousands grouped and one to four
 * decimals; and FormatMultiplier, with one to four decimals and no grouping. The Append variants
 * and the separators they take are covered too. NumberSeparators can be given directly or taken
 * from a locale's numpunct facet, and a test double facet drives the cases where the facet's
 * characters are not usable as they stand. A closing sweep compares two forms with std::to_chars
 * over several hundred thousand values.
 */
#include "report/NumberFormat.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <locale>
#include <random>
#include <string>
#include <vector>

namespace kolvane {
namespace {

struct Case {
    double value;
    const char* text;
};

TEST(FormatGeneral, ShortestTextUpToFifteenDigits) {
    const Case cases[] = {
        {7, "7"},
        {5.2, "5.2"},
        {4 + 3 * 0.4, "5.2"},  // 5.2000000000000002 in binary: fifteen digits hide the tail
        {0.1 + 0.2, "0.3"},
        {0.94, "0.94"},
        {1, "1"},
        {0, "0"},
        {-0.0, "0"},
        {22, "22"},
        {11.8, "11.8"},
        {100000, "100000"},  // no thousands separator
        {1234567.5, "1234567.5"},
        {123456789012345, "123456789012345"},
        {-5.2, "-5.2"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatGeneral(c.value), c.text) << c.value;
}

TEST(FormatGeneral, TinyValuesKeepTheirValue) {
    // However it is written, a tiny figure must not collapse to 0 or lose digits.
    for (double value : {1e-7, 5e-7, 1.5e-10}) {
        const auto text = FormatGeneral(value);
        EXPECT_NE(text, "0");
        // Whatever notation FormatGeneral uses, reading the text back must give the same double.
        EXPECT_DOUBLE_EQ(std::stod(text), value) << text;
    }
}

TEST(FormatMoney, GroupsThousandsAndKeepsOneToFourDecimals) {
    // Trailing zeros are trimmed, but one decimal is always kept. 0.00006 rounds up to 0.0001, and
    // 999.99996 rounds to 1000.0000, which trims to 1,000.0 and gains a group mark.
    const Case cases[] = {
        {100000, "100,000.0"},
        {60, "60.0"},
        {2.5, "2.5"},
        {0, "0.0"},
        {0.00001, "0.0"},  // too small for four decimals
        {0.00006, "0.0001"},
        {0.37, "0.37"},
        {0.1, "0.1"},
        {0.2 * 1.1, "0.22"},  // 0.22000000000000003
        {1.0098, "1.0098"},
        {123, "123.0"},
        {999, "999.0"},
        {1000, "1,000.0"},
        {123456, "123,456.0"},
        {1234567, "1,234,567.0"},
        {1234567.891239, "1,234,567.8912"},
        {1234567.89126, "1,234,567.8913"},
        {999.99996, "1,000.0"},  // rounding carries into a new group
        {-1234.5, "-1,234.5"},
        {-60, "-60.0"},
        {-0.00001, "0.0"},  // rounds to nothing: no minus sign
    };
    for (const auto& c : cases) EXPECT_EQ(FormatMoney(c.value), c.text) << c.value;
}

TEST(FormatMultiplier, OneToFourDecimalsWithoutGrouping) {
    // 1.0000000484429017 rounds to 1.0000 and trims to 1.0. 12345.5 stays ungrouped even though it
    // exceeds a thousand.
    const Case cases[] = {
        {1, "1.0"},
        {0.25, "0.25"},
        {0, "0.0"},
        {1.051375989097502, "1.0514"},
        {0.9181818181818182, "0.9182"},
        {1.000244673282145, "1.0002"},
        {1.0000000484429017, "1.0"},
        {12345.5, "12345.5"},
        {-0.25, "-0.25"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatMultiplier(c.value), c.text) << c.value;
}

TEST(NumberForms, UseTheGivenSeparators) {
    const NumberSeparators german{',', '.'};
    EXPECT_EQ(FormatMoney(1234567.891239, german), "1.234.567,8912");
    EXPECT_EQ(FormatMoney(60, german), "60,0");
    EXPECT_EQ(FormatMultiplier(12345.25, german), "12345,25");
    EXPECT_EQ(FormatGeneral(5.2, german), "5,2");
    // The general form never groups, even when a thousands separator is given.
    EXPECT_EQ(FormatGeneral(1234567.5, german), "1234567,5");

    const NumberSeparators spaced{'.', ' '};
    EXPECT_EQ(FormatMoney(100000, spaced), "100 000.0");

    // Settings that group no thousands.
    const NumberSeparators portuguese{',', std::nullopt};
    EXPECT_EQ(FormatMoney(90112.5, portuguese), "90112,5");
    EXPECT_EQ(FormatMoney(1234567.891239, portuguese), "1234567,8912");
    EXPECT_EQ(FormatMultiplier(0.25, portuguese), "0,25");
    EXPECT_EQ(FormatGeneral(5.2, portuguese), "5,2");
}

// A locale's number settings as the char facet gives them.
class Punctuation final : public std::numpunct<char> {
public:
    // Lets each case set any decimal, thousands and grouping values without relying on which
    // locales the machine has installed.
    Punctuation(char decimal, char thousands, std::string grouping)
        : decimal_(decimal), thousands_(thousands), grouping_(std::move(grouping)) {}

protected:
    char do_decimal_point() const override { return decimal_; }
    char do_thousands_sep() const override { return thousands_; }
    std::string do_grouping() const override { return grouping_; }

private:
    char decimal_;
    char thousands_;
    std::string grouping_;
};

TEST(NumberSeparators, ComeFromTheLocalesSettings) {
    struct Case {
        const char* name;
        char decimal;
        char thousands;
        const char* grouping;
        NumberSeparators expected;
    };
    // FromLocale keeps usable characters. Empty grouping, a NUL separator, or a separator equal to
    // the decimal all mean no grouping. A non-ASCII thousands byte becomes a plain space, and a
    // non-ASCII decimal byte falls back to a dot.
    const Case cases[] = {
        {"German", ',', '.', "\3", {',', '.'}},
        {"no grouping (pt_PT)", ',', ',', "", {',', std::nullopt}},
        {"grouping with no separator", '.', '\0', "\3", {'.', std::nullopt}},
        {"a separator equal to the decimal", ',', ',', "\3", {',', std::nullopt}},
        // The first byte of a narrow no-break space (fr_FR), or of another
        // character outside ASCII.
        {"a thousands separator outside ASCII", ',', '\xE2', "\3", {',', ' '}},
        {"a decimal separator outside ASCII", '\xD9', '\'', "\3", {'.', '\''}},
    };
    for (const Case& c : cases) {
        // The locale takes over the facet allocated with new and releases it when the last locale
        // using it goes away, the usual std::locale idiom.
        const std::locale locale(std::locale::classic(), new Punctuation(c.decimal, c.thousands, c.grouping));
        EXPECT_EQ(NumberSeparators::FromLocale(locale), c.expected) << c.name;
    }
}

TEST(NumberForms, AppendAddsToWhatIsThere) {
    const auto english = NumberSeparators::English();
    std::string out = "x ";
    // Append forms add to the end of the string and leave the existing "x " in place.
    AppendGeneral(out, 5.2, english);
    out += " ";
    AppendMoney(out, 100000, english);
    out += " ";
    AppendMultiplier(out, 0.25, english);
    EXPECT_EQ(out, "x 5.2 100,000.0 0.25");
}

// The quick paths for whole numbers, short decimals and four-decimal
// rounding must agree with the library's exact conversions everywhere,
// including the figures the rules make (sums and products of tenths).
TEST(NumberForms, AgreeWithTheLibrarysExactConversions) {
    // Precision 15 in general format is the standard's form of the rule FormatGeneral follows. Its
    // lowercase exponent letter is raised to E, so FormatGeneral is expected to write E.
    const auto reference = [](double value, std::chars_format format, int precision) {
        char buffer[512];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, format, precision).ptr;
        std::string text(buffer, end);
        for (char& c : text) {
            if (c == 'e') c = 'E';
        }
        return text;
    };
    const auto referenceMultiplier = [&](double value) {
        // Fixed four decimals, then the same trimming and sign rule as FormatMultiplier.
        std::string text = reference(value, std::chars_format::fixed, 4);
        while (text.back() == '0' && text[text.size() - 2] != '.') text.pop_back();
        // A figure that rounds to all zeros loses its minus: "-0.0000" trims to "-0.0" and then
        // becomes "0.0".
        if (text.find_first_not_of("-0.") == std::string::npos && text.front() == '-') text.erase(0, 1);
        return text;
    };
    // A fixed seed, so a failing value reappears on every run.
    std::mt19937_64 random(7);
    std::vector<double> values;
    // Hundredths, ten-thousandths, tenths times 1.1 and thirds: the kinds of sums and products the
    // economy rules produce.
    for (int i = -20000; i <= 20000; ++i) {
        values.push_back(i / 100.0);
        values.push_back(i / 10000.0);
        values.push_back(i * 0.1 * 1.1);
        values.push_back(i / 3.0);
    }
    // Wide values up to twenty million, fractions below two, and magnitudes from about 2^-31 up to
    // 2^60 built with ldexp.
    for (int i = 0; i < 200000; ++i) {
        values.push_back(std::uniform_real_distribution<double>(-2e7, 2e7)(random));
        values.push_back(std::uniform_real_distribution<double>(0, 2)(random));
        values.push_back(std::ldexp(std::uniform_real_distribution<double>(0.5, 1)(random),
                                    std::uniform_int_distribution<int>(-30, 60)(random)));
    }
    for (const double value : values) {
        std::string general = reference(value, std::chars_format::general, 15);
        // to_chars keeps the sign of negative zero, while FormatGeneral drops it.
        if (general == "-0") general = "0";
        // Stops at the first mismatch; hexfloat prints the exact bits of the failing value.
        ASSERT_EQ(FormatGeneral(value), general) << std::hexfloat << value;
        ASSERT_EQ(FormatMultiplier(value), referenceMultiplier(value)) << std::hexfloat << value;
    }
}

}  // namespace
}  // namespace kolvane
