/*
 * Checks the readers that turn text into a world's parts and into dice results. ParseProfile reads
 * the seven-digit profile, ParseTradeCodes and ParseStarports read separated lists, and
 * ParseDiceResults reads the seven die results of a run. Each gives a Parsed value that either
 * holds the result or offers a Reason text. The tests search that reason for a fragment, which
 * pins the wording that matters without demanding the whole sentence. The text forms ProfileText,
 * TradeCodesText and StarportsText are checked to give canonical text back.
 */
#include "generator/Dice.h"
#include "generator/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kolvane {
namespace {

// The reason a text form was refused; a failure when it was read.
template <typename T>
std::string Reason(const Parsed<T>& parsed) {
    // When text meant to be refused was read after all, this records a failure and returns an
    // empty reason. The caller's search then fails as well, and Reason is never asked of a
    // success.
    EXPECT_FALSE(parsed) << "the text was read";
    return parsed ? std::string() : parsed.Reason();
}

TEST(ParseProfile, StoresTheSevenValuesInInputOrder) {
    const auto profile = ParseProfile("9CAF835");
    ASSERT_TRUE(profile) << profile.Reason();
    // Values follow input order: population 9, government C as 12, law level A as 10, tech level F
    // as 15, then 8, 3 and 5.
    EXPECT_EQ(*profile, (ProfileValues{9, 12, 10, 15, 8, 3, 5}));
    EXPECT_EQ(ProfileText(*profile), "9CAF835");
}

TEST(ParseProfile, AcceptsTheLowestAndHighestDigitOfEveryList) {
    // The first profile has every field at 0. The second has every field at the highest its
    // message allows: A, D, A, F, 9, 3 and 5.
    for (const char* text : {"0000000", "ADAF935"}) {
        const auto profile = ParseProfile(text);
        ASSERT_TRUE(profile) << profile.Reason();
        EXPECT_EQ(ProfileText(*profile), text);
    }
}

struct BadProfile {
    const char* text;
    const char* message;
};

TEST(ParseProfile, NamesTheFieldAndTheDigitsItOffers) {
    // A refused field is named by its place in the profile, with the offending character quoted
    // and the allowed digits given. A lower-case letter also gets a hint, length counts
    // characters, and text that is not valid UTF-8 gets its own message. The last case shows a
    // control character written as '?' in both places it appears.
    const std::vector<BadProfile> cases = {
        {"766A50", "profile '766A50' has 6 characters; a profile is 7 digits"},
        {"766A5000", "has 8 characters"},
        {"", "has 0 characters"},
        {"B66A500", "population 'B' is not one of 0-A"},
        {"7E6A500", "government 'E' is not one of 0-D"},
        {"76BA500", "law level 'B' is not one of 0-A"},
        {"766G500", "tech level 'G' is not one of 0-F"},
        {"766AA00", "population multiplier 'A' is not one of 0-9"},
        {"766A540", "planetoid belts '4' is not one of 0-3"},
        {"766A506", "gas giants '6' is not one of 0-5"},
        {"766a500", "tech level 'a' is not one of 0-F (digits are upper case: A)"},
        {"7 6A500", "government ' ' is not one of 0-D"},
        // Characters, not bytes: a full-width letter is one character of three bytes.
        {"766\xEF\xBC\xA1"
         "500",
         "tech level '\xEF\xBC\xA1' is not one of 0-F"},
        {"766\xEF\xBC\xA1"
         "5000",
         "has 8 characters"},
        {"766A5\xFF"
         "0",
         "is not valid UTF-8 text"},
        {"766A50\xC3", "is not valid UTF-8 text"},
        // A C1 control character could steer the terminal the message goes to.
        {"766A50\xC2\x9B", "profile '766A50?': gas giants '?' is not one of 0-5"},
    };
    // Only a fragment is sought, so the short cases pass whatever text the full reason puts around
    // them.
    for (const auto& [text, message] : cases) {
        EXPECT_NE(Reason(ParseProfile(text)).find(message), std::string::npos) << text;
    }
}

TEST(ParseTradeCodes, ReadsExactNamesAndDashForNone) {
    const TradeCodeSet codes = *ParseTradeCodes("Ag,Ri");
    for (std::size_t i = 0; i < kTradeCodeCount; ++i) {
        const auto code = static_cast<TradeCode>(i);
        // Every code other than Ag and Ri must be unset, which catches a reader that sets a
        // neighbouring index.
        EXPECT_EQ(codes.Has(code), code == TradeCode::Ag || code == TradeCode::Ri) << kTradeCodeNames[i];
    }
    EXPECT_EQ(TradeCodesText(codes), "Ag,Ri");
    // The text form lists codes in table order whatever the input order.
    EXPECT_EQ(TradeCodesText(*ParseTradeCodes("Ri,Ag")), "Ag,Ri");
    EXPECT_TRUE(ParseTradeCodes("-")->Empty());
    // A dash and an empty list both read as no codes, yet the text form of no codes is empty, not
    // a dash.
    EXPECT_TRUE(ParseTradeCodes("")->Empty());
    EXPECT_EQ(TradeCodesText(TradeCodeSet{}), "");
    const TradeCodeSet all = *ParseTradeCodes("Ag,As,Ba,De,Fl,Hi,Ic,In,Lo,Na,Ni,Po,Ri,Va,Wa");
    for (std::size_t i = 0; i < kTradeCodeCount; ++i) EXPECT_TRUE(all.HasIndex(i)) << kTradeCodeNames[i];
}

// Lists as referees and spreadsheets write them, and the canonical text
// each reads as.
TEST(ParseTradeCodes, ReadsListsAsSpreadsheetsWriteThem) {
    // Case is ignored; commas, semicolons and blanks all separate; and empty items are skipped. A
    // dash with blanks round it still means none.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"ni, PO", "Ni,Po"}, {"Ni Po", "Ni,Po"},
        {"Ag;Ri", "Ag,Ri"},  {" Ag ,\tri ; In ", "Ag,In,Ri"},
        {"Ag,,Ri", "Ag,Ri"}, {"AG", "Ag"},
        {",Ag,", "Ag"},      {" - ", ""},
        {"  ", ""},          {"wa;va,ri", "Ri,Va,Wa"},
    };
    for (const auto& [list, canonical] : cases) {
        const auto codes = ParseTradeCodes(list);
        ASSERT_TRUE(codes) << list << ": " << codes.Reason();
        EXPECT_EQ(TradeCodesText(*codes), canonical) << list;
    }
}

struct BadList {
    const char* list;
    const char* message;
};

TEST(ParseTradeCodes, RejectsWhatIsNotAListOfCodes) {
    // A dash among codes is refused as an unknown code. A repeat is caught regardless of case,
    // since ag repeats Ag.
    const std::vector<BadList> cases = {
        {"Xx", "unknown trade code 'Xx'; allowed: Ag As Ba De Fl Hi Ic In Lo Na Ni Po Ri Va Wa, or - for none"},
        {"Ag Rix", "unknown trade code 'Rix'"},
        {"ag-ri", "unknown trade code 'ag-ri'"},
        {"-,Ag", "unknown trade code '-'"},
        {"Ag,Ri,ag", "trade code 'ag' is given twice"},
    };
    for (const auto& [list, message] : cases) {
        EXPECT_NE(Reason(ParseTradeCodes(list)).find(message), std::string::npos) << list;
    }
}

TEST(ParseStarports, ReadsClassesAndRejectsOthers) {
    const StarportSet starports = *ParseStarports("A,C");
    EXPECT_EQ(StarportsText(starports), "A,C");
    EXPECT_TRUE(starports.Has(StarportType::A));
    EXPECT_FALSE(starports.Has(StarportType::B));
    EXPECT_TRUE(starports.Has(StarportType::C));
    EXPECT_FALSE(starports.Has(StarportType::D));
    EXPECT_TRUE(ParseStarports("-")->Empty());
    // Starport lists take the same separators and ignore case, and come back in the order A to D.
    EXPECT_EQ(StarportsText(*ParseStarports("c a")), "A,C");
    EXPECT_EQ(StarportsText(*ParseStarports("b; D")), "B,D");

    // AB is one unknown item, not two classes, since only separators split a list.
    const std::vector<BadList> cases = {
        {"E", "unknown starport class 'E'; allowed: A B C D, or - for none"},
        {"AB", "unknown starport class 'AB'"},
        {"D,d", "starport class 'd' is given twice"},
    };
    for (const auto& [list, message] : cases) {
        EXPECT_NE(Reason(ParseStarports(list)).find(message), std::string::npos) << list;
    }
}

TEST(ParseDice, ReadsSevenResultsInDrawOrder) {
    // With no trade codes, each die is held to its plain range.
    const auto dice = ParseDiceResults("10,10,4,8,7,1,7", TradeCodeSet{});
    ASSERT_TRUE(dice) << dice.Reason();
    EXPECT_EQ(*dice, (DiceResults{10, 10, 4, 8, 7, 1, 7}));
}

TEST(ParseDice, RejectsAWrongCountOrText) {
    // The count message names the seven draws in order, which is the order the results are read
    // in.
    EXPECT_NE(Reason(ParseDiceResults("10,10,4,8,7,1", TradeCodeSet{}))
                  .find("7 results are needed, one per draw in order (Resources, Infrastructure, Culture, demand, "
                        "trade factor, starport development, interstellar demand); '10,10,4,8,7,1' has 6"),
              std::string::npos);
    EXPECT_NE(Reason(ParseDiceResults("10,10,4,8,7,1,7,7", TradeCodeSet{})).find("has 8"), std::string::npos);
    EXPECT_NE(
        Reason(ParseDiceResults("10,10,x,8,7,1,7", TradeCodeSet{})).find("the Culture die 'x' is not a whole number"),
        std::string::npos);
    // Unlike the trade code lists, an empty item between commas is not skipped: it takes its place
    // as a die and is refused by that die's name.
    EXPECT_NE(Reason(ParseDiceResults("10,10,4,8,7,,7", TradeCodeSet{}))
                  .find("the starport development die '' is not a whole number"),
              std::string::npos);
}

// One die set to a value, the others at the lowest their draw allows.
struct DieCase {
    const char* codes;
    std::size_t draw;
    int value;
    const char* rejection;  // nullptr: accepted
};

TEST(ParseDice, HoldsEachDieToTheRangeItsDrawHasGivenTheCodes) {
    // Ranges as the dice rules give them: Resources 0-11 (0-5 with As, Ba or
    // Po), Infrastructure 0-11 (1-6 with Ba), Culture 2-13 (1-6 with Ba),
    // demand, trade factor and interstellar demand 2-13, starport development 1-10.
    const std::vector<DieCase> cases = {
        {"-", 0, -1, "the Resources die '-1' is not in its range 0-11"},
        {"-", 0, 11, nullptr},
        {"-", 0, 12, "the Resources die '12' is not in its range 0-11"},
        {"As", 0, 5, nullptr},
        {"As", 0, 6, "the Resources die '6' is not in its range 0-5 (with trade codes As)"},
        {"Po,Ri", 0, 6, "is not in its range 0-5 (with trade codes Po,Ri)"},
        {"Ba", 0, 6, "is not in its range 0-5"},
        {"-", 1, 0, nullptr},
        {"-", 1, 12, "the Infrastructure die '12' is not in its range 0-11"},
        {"Ba", 1, 0, "the Infrastructure die '0' is not in its range 1-6 (with trade codes Ba)"},
        {"Ba", 1, 6, nullptr},
        {"Ba", 1, 7, "is not in its range 1-6"},
        {"-", 2, 1, "the Culture die '1' is not in its range 2-13"},
        {"-", 2, 13, nullptr},
        {"-", 2, 14, "the Culture die '14' is not in its range 2-13"},
        {"Ba", 2, 7, "the Culture die '7' is not in its range 1-6 (with trade codes Ba)"},
        {"-", 3, 1, "the demand die '1' is not in its range 2-13"},
        {"-", 3, 13, nullptr},
        {"Ba", 3, 14, "the demand die '14' is not in its range 2-13"},
        {"-", 4, 14, "the trade factor die '14' is not in its range 2-13"},
        {"-", 5, 0, "the starport development die '0' is not in its range 1-10"},
        {"-", 5, 10, nullptr},
        {"-", 5, 11, "the starport development die '11' is not in its range 1-10"},
        {"-", 6, 1, "the interstellar demand die '1' is not in its range 2-13"},
        {"-", 6, 13, nullptr},
    };
    for (const auto& [codeList, draw, value, rejection] : cases) {
        const TradeCodeSet codes = *ParseTradeCodes(codeList);
        // Every base result fits its range with or without As, Ba or Po. Only the die a case sets
        // can be refused.
        std::vector<int> dice = {1, 1, 2, 2, 2, 1, 2};
        dice[draw] = value;
        std::string text;
        for (const int die : dice) text += (text.empty() ? "" : ",") + std::to_string(die);
        if (rejection) {
            EXPECT_NE(Reason(ParseDiceResults(text, codes)).find(rejection), std::string::npos)
                << codeList << " " << text;
        } else {
            const auto dice = ParseDiceResults(text, codes);
            ASSERT_TRUE(dice) << dice.Reason();
            // The accepted value must come back at its own draw's place, so a reader that shifted
            // results along would fail.
            EXPECT_EQ((*dice)[draw], value) << codeList << " " << text;
        }
    }
}

}  // namespace
}  // namespace kolvane
