#include "report/NumberFormat.h"

#include <gtest/gtest.h>

#include <string>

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
        {100000, "100000"},            // no thousands separator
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
        EXPECT_DOUBLE_EQ(std::stod(text), value) << text;
    }
}

TEST(FormatMoney, GroupsThousandsAndKeepsOneToFourDecimals) {
    const Case cases[] = {
        {100000, "100,000.0"},
        {60, "60.0"},
        {2.5, "2.5"},
        {0, "0.0"},
        {0.00001, "0.0"},      // too small for four decimals
        {0.00006, "0.0001"},
        {0.37, "0.37"},
        {0.1, "0.1"},
        {0.2 * 1.1, "0.22"},   // 0.22000000000000003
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
        {-0.00001, "0.0"},       // rounds to nothing: no minus sign
    };
    for (const auto& c : cases) EXPECT_EQ(FormatMoney(c.value), c.text) << c.value;
}

TEST(FormatMultiplier, OneToFourDecimalsWithoutGrouping) {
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
    EXPECT_EQ(FormatGeneral(1234567.5, german), "1234567,5");

    const NumberSeparators spaced{'.', ' '};
    EXPECT_EQ(FormatMoney(100000, spaced), "100 000.0");
}

TEST(NumberForms, AppendAddsToWhatIsThere) {
    const auto english = NumberSeparators::English();
    std::string out = "x ";
    AppendGeneral(out, 5.2, english);
    out += " ";
    AppendMoney(out, 100000, english);
    out += " ";
    AppendMultiplier(out, 0.25, english);
    EXPECT_EQ(out, "x 5.2 100,000.0 0.25");
}

}  // namespace
}  // namespace kolvane
