/*
 * Tests ParseCount and ParseSeed, which turn option text into whole numbers and throw InputError
 * naming the allowed range for anything else.
 */
#include "cli/CliError.h"
#include "cli/ValueParsing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kolvane {
namespace {

// Runs a parser that must fail and returns its message.
template <typename Parse>
std::string MessageOf(Parse parse) {
    try {
        parse();
    } catch (const InputError& error) {
        return error.what();
    }
    // Reached only when the parse returned normally; the empty result also makes the caller's find
    // fail.
    ADD_FAILURE() << "no InputError";
    return {};
}

TEST(ParseCountAndSeed, AcceptWholeNumbersInTheirRange) {
    EXPECT_EQ(ParseCount("1"), 1u);
    EXPECT_EQ(ParseCount("1000000"), 1000000u);
    // Zero, a sign, a fraction, empty text and a trailing space are all refused with the same
    // message.
    for (const char* bad : {"0", "-1", "x", "1.5", "", "10 "}) {
        EXPECT_NE(MessageOf([&] { ParseCount(bad); }).find("is not a whole number of 1 or more"), std::string::npos)
            << bad;
    }
    EXPECT_EQ(ParseSeed("0"), 0u);
    // The largest 64-bit unsigned value is accepted, and one more than it is refused below.
    EXPECT_EQ(ParseSeed("18446744073709551615"), 18446744073709551615u);
    for (const char* bad : {"18446744073709551616", "-1", "seed", ""}) {
        EXPECT_NE(MessageOf([&] { ParseSeed(bad); }).find("is not a whole number from 0 to 18446744073709551615"),
                  std::string::npos)
            << bad;
    }
}

}  // namespace
}  // namespace kolvane
