/*
 * Checks ParseWorldLine on single lines. A line that holds a world gives its name, profile, trade
 * codes and starports. Blank and comment lines give nothing. A line that cannot be read throws an
 * InputError, whose message is matched by substring. Each table entry is one case, and a failing
 * check prints the line it came from.
 */
#include "batch/WorldLine.h"
#include "cli/CliError.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kolvane {
namespace {

struct GoodLine {
    const char* line;
    const char* name;
    const char* profile;
    const char* codes;      // as joined back, "" for none
    const char* starports;  // as joined back, "" for none
};

// Codes and starports come back as joined text, so their order shows: 'Ri,Ag' reads back as
// 'Ag,Ri'. A '-' stands for none in either field. Tabs, runs of blanks and a trailing CR are all
// just separators.
TEST(ParseWorldLine, ReadsProfileCodesAndStarports) {
    const std::vector<GoodLine> cases = {
        {"766A500", "", "766A500", "", ""},
        {"766A500 Ag,Ri", "", "766A500", "Ag,Ri", ""},
        {"766A500 Ri,Ag A,C", "", "766A500", "Ag,Ri", "A,C"},
        {"766A500 - D", "", "766A500", "", "D"},
        {"766A500 - -", "", "766A500", "", ""},
        {"  766A500\tIn \t B  ", "", "766A500", "In", "B"},
        {"766A500 Ba A\r", "", "766A500", "Ba", "A"},
        // A name is everything before the last ':', blanks around it dropped.
        {"Regina: 766A500 Ag A", "Regina", "766A500", "Ag", "A"},
        {"  Regina 1910 :766A500", "Regina 1910", "766A500", "", ""},
        {"Spinward Marches: Regina: 8A7C934 In,Ri -", "Spinward Marches: Regina", "8A7C934", "In,Ri", ""},
        {"Hex 0101 #2: 766A500", "Hex 0101 #2", "766A500", "", ""},
        {"R\xC3\xA9gina: 766A500\r", "R\xC3\xA9gina", "766A500", "", ""},
    };
    for (const auto& [line, name, profile, codes, starports] : cases) {
        const auto world = ParseWorldLine(line);
        ASSERT_TRUE(world) << line;
        EXPECT_EQ(world->name, name) << line;
        EXPECT_EQ(ProfileText(world->world.profile), profile) << line;
        EXPECT_EQ(TradeCodesText(world->world.codes), codes) << line;
        EXPECT_EQ(StarportsText(world->world.starports), starports) << line;
    }
}

TEST(ParseWorldLine, SkipsBlankAndCommentLines) {
    // A '#' after leading blanks still marks a comment, even when a world follows it.
    for (const char* line :
         {"", "   ", "\t", "\r", "# a subsector", "   # indented comment", "#766A500", "# Regina: 766A500"}) {
        // An empty optional tells a line with no world apart from a bad line, which throws
        // instead.
        EXPECT_FALSE(ParseWorldLine(line)) << line;
    }
}

struct BadLine {
    const char* line;
    const char* message;
};

// Messages are matched as substrings, so one line can appear twice to check two parts of a longer
// message, as 'Regina 766A500 Ag' does.
TEST(ParseWorldLine, RejectsLinesThatAreNotAWorld) {
    const std::vector<BadLine> cases = {
        {"766A50", "profile '766A50' has 6 characters"},
        {"7E6A500 Ag", "government 'E' is not one of 0-D"},
        {"766a500", "tech level 'a' is not one of 0-F"},
        {"766A500 Xx", "unknown trade code 'Xx'"},
        {"766A500 ag,xx", "unknown trade code 'xx'"},
        {"766A500 Ag Z", "unknown starport class 'Z'"},
        {"766A500 Ag A,,Z", "unknown starport class 'Z'"},
        {"766A500 Ag E,Z", "unknown starport class 'Z'"},
        {"766A500 Ag A B", "too many fields: 'B' follows the starports; a line is [NAME:] PROFILE [CODES] [STARPORTS]"},
        {"Regina 766A500 Ag", "profile 'Regina' has 6 characters; a profile is 7 digits"},
        {"Regina 766A500 Ag", "a name goes before the profile and ends in ':', e.g. Regina: 766A500"},
        {": 766A500", "the name before ':' is empty"},
        {"Regina:", "no profile follows the name 'Regina'"},
        {"Regina:   ", "no profile follows the name 'Regina'"},
        {"Reg\xFFina: 766A500", "name 'Reg?ina' is not valid UTF-8 text"},
        {"766A500 A",
         "unknown trade code 'A'; allowed: Ag As Ba De Fl Hi Ic In Lo Na Ni Po Ri Va Wa, or - for none; "
         "the second field holds the trade codes: write 766A500 - A for starports alone"},
        {"766A500,Ag", "profile '766A500,Ag' has 10 characters"},
    };
    for (const auto& [line, message] : cases) {
        try {
            ParseWorldLine(line);
            // Reached only when nothing is thrown. An exception of another type leaves the test
            // and fails it.
            ADD_FAILURE() << "accepted: " << line;
        } catch (const InputError& error) {
            EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << line << "\n" << error.what();
        }
    }
}

}  // namespace
}  // namespace kolvane
