#include "report/NumberText.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace kolvane {
namespace {

std::string Shortest(double value) {
    char text[32];
    return {text, WriteShortest(text, value)};
}

std::string Standard(double value) {
    char text[64];
    return {text, std::to_chars(text, text + sizeof text, value).ptr};
}

// The standard library's text is the one every output has always had: the
// faster writer must give it character for character.
void ExpectSameAsTheStandardLibrary(double value) {
    ASSERT_EQ(Shortest(value), Standard(value)) << std::hexfloat << value;
}

TEST(WriteShortest, WritesWhatTheStandardLibraryWritesAtTheEdges) {
    // The cases read better as rows than one to a line.
    // clang-format off
    const double cases[] = {
        0.0, -0.0, 1.0, -1.0, 0.1, 0.22, 5.2, 1e-7, 8e-07, 1e-5, 0.0001, 0.001, 1e15, 1e16, 1e21, 1e22, 1e23,
        100000.0, 123456.0, 1.2345678901234567e19, 12345678901234567890.0, 9007199254740992.0,
        9007199254740993.0, 18446744073709551616.0, 1.8446744073709552e19, 9.999999999999999e21,
        std::numeric_limits<double>::min(), std::numeric_limits<double>::denorm_min(),
        std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest(), 1.0 / 3, 2.0 / 3,
        0.43000000000000005, 156.9695940714658, std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()};
    // clang-format on
    for (const double value : cases) ExpectSameAsTheStandardLibrary(value);
    // Every power of ten, and its neighbours.
    for (int power = -324; power <= 308; ++power) {
        const double value = std::pow(10.0, power);
        ExpectSameAsTheStandardLibrary(value);
        ExpectSameAsTheStandardLibrary(std::nextafter(value, 0.0));
        ExpectSameAsTheStandardLibrary(std::nextafter(value, HUGE_VAL));
    }
}

TEST(WriteShortest, WritesWhatTheStandardLibraryWritesForAnyDouble) {
    std::mt19937_64 random(2026);
    for (int i = 0; i < 1000000; ++i) {
        const std::uint64_t bits = random();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        ExpectSameAsTheStandardLibrary(value);
    }
}

TEST(WriteShortest, WritesWhatTheStandardLibraryWritesForFiguresOfEveryScale) {
    // Money and factors as the rules make them: products and quotients of
    // small numbers, across the scales a world's figures take.
    std::mt19937_64 random(1105);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int i = 0; i < 300000; ++i) {
        const double scale = std::pow(10.0, static_cast<int>(unit(random) * 40) - 20);
        const double value = unit(random) * scale;
        ExpectSameAsTheStandardLibrary(value);
        ExpectSameAsTheStandardLibrary(std::round(value * 100) / 100);
        ExpectSameAsTheStandardLibrary(-value * 1.1);
        ExpectSameAsTheStandardLibrary(std::floor(value * 1e6));
    }
}

}  // namespace
}  // namespace kolvane
