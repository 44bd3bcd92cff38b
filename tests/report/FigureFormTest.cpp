#include "generator/World.h"
#include "report/FigureForm.h"
#include "report/FormatReport.h"

#include <gtest/gtest.h>

#include <string>

namespace kolvane {
namespace {

// Every figure the report shows as a number is written there in the form
// ReportFormOf names: with a value whose three forms all differ, the report
// line holds exactly that form's text.
TEST(ReportFormOf, IsTheFormTheReportWritesEachFigureIn) {
    constexpr double kValue = 1234.56789;  // general 1234.56789, money 1,234.5679, multiplier 1234.5679
    EconomyRecord record;
    for (const FigureLine& shown : kFigureLines) record.*shown.figure = kValue;
    const auto separators = NumberSeparators::English();
    const std::string report = FormatReport(record, separators, "\n");
    const auto lines = SplitAt(report, '\n');
    int checked = 0;
    for (const FigureLine& shown : kFigureLines) {
        if (shown.line < 9) continue;  // the extensions show their digits, not these numbers
        const std::string_view line = lines.at(shown.line);
        const std::string value(line.substr(line.find(": ") + 2));
        const std::string wanted = FormatInForm(kValue, ReportFormOf(shown.figure), separators);
        EXPECT_EQ(value.substr(0, wanted.size()), wanted) << line;
        // and no longer number: the text after it is a unit or a label
        EXPECT_TRUE(value.size() == wanted.size() || value[wanted.size()] == ' ' || value[wanted.size()] == '%')
            << line;
        ++checked;
    }
    EXPECT_EQ(checked, 9);
    EXPECT_EQ(ReportFormOf(&EconomyRecord::Surplus), NumberForm::General);  // not in the report
}

TEST(FormatChange, GivesTheSignAndTheSizeInTheFigureForm) {
    const NumberSeparators german{.decimal = ',', .thousands = '.'};
    struct Case {
        double change;
        NumberForm form;
        NumberSeparators separators;
        std::string text;
    };
    const Case cases[] = {
        {265.5, NumberForm::Money, NumberSeparators::English(), "+265.5"},
        {-1234.5, NumberForm::Money, german, "-1.234,5"},
        {-0.25, NumberForm::Multiplier, NumberSeparators::English(), "-0.25"},
        {3, NumberForm::General, NumberSeparators::English(), "+3"},
        {0, NumberForm::Money, NumberSeparators::English(), "0"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatChange(c.change, c.form, c.separators), c.text) << c.change;
}

}  // namespace
}  // namespace kolvane
