/*
 * Writes a step-by-step explanation of one world's figures. The report is formatted once and split
 * into lines. Those lines are copied out in stretches, each followed by the steps that produced
 * its figures. Explanation holds references into one WorldResult for a single Write call.
 * ExplainWriter::Write builds a fresh one per world and puts a blank line before every world but
 * the first. The ReportLine numbers must match the layout FormatReport produces, because the lines
 * are fetched by index.
 */
#include "ExplainWriter.h"

#include "generator/Dice.h"
#include "generator/EconomicDetails.h"
#include "generator/PlanetaryDemand.h"
#include "generator/ProfileDigit.h"
#include "report/FormatReport.h"

#include <string_view>
#include <vector>

namespace kolvane {
namespace {

// Lines of the report (counted from 0) that the explanation follows.
enum ReportLine : std::size_t {
    kExtensionsHeading = 0,
    kResourcesLine = 2,
    kLaborLine = 3,
    kInfrastructureLine = 4,
    kCultureLine = 5,
    kDetailsHeading = 7,
    kPlanetaryDemandLine = 9,
    kResourceTradeLine = 10,
    kBaseProductLine = 11,
    kFinishedGoodsLine = 12,
    kInterstellarLine = 13,
    kFinalProductLine = 14,
    kTaxationLine = 15,
    kBudgetLine = 16,
    kCivilianLine = 17,
};

// Splits on '\n' only and keeps empty pieces: "a\nb\n" gives "a", "b" and "", and an empty text
// gives one empty line. The views point into text, so text must outlive them.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (true) {
        const auto end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return lines;
        start = end + 1;
    }
}

std::string DieText(DieShape die) {
    // For sides 6 and offset 2 this gives "Int(r x 6) + 2"; a zero offset is left out.
    std::string text = "Int(r x " + std::to_string(die.sides) + ")";
    if (die.offset != 0) text += " + " + std::to_string(die.offset);
    return text;
}

std::string RangeText(DieShape die) {
    // The die's lowest and highest result joined by a dash, such as "3-8".
    return std::to_string(die.Min()) + "-" + std::to_string(die.Max());
}

// An amount added to a figure: "+ 1", "- 2", "+ 0".
std::string Signed(int amount) {
    return amount < 0 ? "- " + std::to_string(-amount) : "+ " + std::to_string(amount);
}

std::string ClampText(int sum) {
    // The phrase follows the sum before clamping: -3 gives ", raised to 0", and anything above
    // kHighestDigitValue gives ", lowered to 16".
    if (sum < 0) return ", raised to 0";
    if (sum > kHighestDigitValue) return ", lowered to 16";
    return ", within 0-16";
}

// The demand table's last row and its first and last columns cover ranges.
std::string RowText(int row) {
    return row == kDemandRows - 1 ? "15 or more" : std::to_string(row);
}
std::string ColumnText(int column) {
    if (column == 0) return "0 or less";
    if (column == kDemandColumns - 1) return "15 or more";
    return std::to_string(column);
}

class Explanation {
public:
    Explanation(std::string& out, const NumberSeparators& separators, const WorldResult& result)
        : out_(out),
          separators_(separators),
          world_(result.world),
          profile_(result.profile),
          record_(result.record),
          trace_(result.trace) {}

    void Write() {
        WriteHeader();
        const std::string report = FormatReport(record_, separators_, "\n");
        // lines_ holds views into the local report, so ReportLines is only valid until this Write
        // returns.
        lines_ = SplitLines(report);

        ReportLines(kExtensionsHeading, kResourcesLine);
        ExplainResources();
        ReportLines(kLaborLine, kLaborLine);
        ExplainLabor();
        ReportLines(kInfrastructureLine, kInfrastructureLine);
        ExplainInfrastructure();
        ReportLines(kCultureLine, kCultureLine);
        ExplainCulture();
        ReportLines(kCultureLine + 1, kPlanetaryDemandLine);
        ExplainPlanetaryDemand();
        ReportLines(kResourceTradeLine, kResourceTradeLine);
        ExplainResourceTrade();
        ReportLines(kBaseProductLine, kBaseProductLine);
        ExplainBaseProduct();
        ReportLines(kFinishedGoodsLine, kFinishedGoodsLine);
        ExplainFinishedGoods();
        ReportLines(kInterstellarLine, kInterstellarLine);
        ExplainInterstellarDemand();
        ReportLines(kFinalProductLine, kFinalProductLine);
        ExplainFinalProduct();
        ReportLines(kTaxationLine, kTaxationLine);
        ExplainTaxation();
        ReportLines(kBudgetLine, kBudgetLine);
        ExplainBudget();
        ReportLines(kCivilianLine, kCivilianLine);
        ExplainCivilianExpenses();
    }

private:
    // One indented step: text pieces as they are, numbers in the report's
    // general form.
    template <typename... Parts>
    void Step(const Parts&... parts) {
        // Every step is one line, indented two spaces so it stands apart from the report lines
        // around it.
        out_ += "  ";
        (Append(parts), ...);
        out_ += '\n';
    }
    void Append(std::string_view text) { out_ += text; }
    void Append(const char* text) { out_ += text; }
    void Append(const std::string& text) { out_ += text; }
    // Numbers, double or int, use the report's general form with the chosen separators, so a
    // figure in a step reads as it does in the report.
    void Append(double value) { AppendGeneral(out_, value, separators_); }
    void Append(int value) { AppendGeneral(out_, value, separators_); }

    void ReportLines(std::size_t first, std::size_t last) {
        // The range is inclusive at both ends; at() throws std::out_of_range if the report has
        // fewer lines than asked.
        for (std::size_t i = first; i <= last; ++i) {
            out_ += lines_.at(i);
            out_ += '\n';
        }
    }

    void WriteHeader() {
        out_ += "World " + world_.profileText;
        out_ += ", trade codes: " + (world_.codesText.empty() ? std::string("none") : world_.codesText);
        out_ += ", starports: " + (world_.starportsText.empty() ? std::string("none") : world_.starportsText);
        out_ += "\nDice drawn:";
        // The die shapes are worked out again from the trade codes only to print each range; the
        // values shown come from trace_.dice. Both must have at least kDrawCount entries.
        const auto dice = RunDice(world_.codes);
        for (std::size_t i = 0; i < kDrawCount; ++i) {
            out_ += i == 0 ? " " : ", ";
            out_ += kDrawNames[i];
            out_ += ' ' + std::to_string(trace_.dice[i]) + " (" + RangeText(dice[i]) + ")";
        }
        out_ += "\n\n";
    }

    void DieStep(std::string_view what, DieShape die, int roll) {
        Step(what, " die ", DieText(die), " = ", roll, " (range ", RangeText(die), ")");
    }

    void RolledStart(std::string_view what, const ExtensionTrace& extension, bool barrenTable) {
        // The trace's die is dereferenced, so every extension passed here must carry a die; Labor
        // has no die and never comes here.
        DieStep(what, *extension.die, extension.roll);
        // On a barren world the roll is read through a table, so the value it turned into is shown
        // as its own step.
        if (barrenTable) Step("a barren world (Ba) reads ", extension.roll, " as ", extension.base);
    }

    void AdditionSteps(const ExtensionTrace& extension) {
        // Each addition gets a signed step, such as "+ 2 gas giants" or "- 1 trade code" followed
        // by the code's name. The reason comes from its source.
        for (const Addition& addition : extension.additions) {
            switch (addition.source) {
                case Addition::Source::PlanetoidBelts:
                    Step(Signed(addition.amount), " planetoid belts (tech level ", profile_.TechLevelValue,
                         " is 8 or more)");
                    break;
                case Addition::Source::GasGiants:
                    Step(Signed(addition.amount), " gas giants (tech level ", profile_.TechLevelValue,
                         " is 8 or more)");
                    break;
                case Addition::Source::TradeCode:
                    Step(Signed(addition.amount), " trade code ",
                         kTradeCodeNames[static_cast<std::size_t>(addition.code)]);
                    break;
            }
        }
    }

    void ClampStep(const ExtensionTrace& extension) {
        // Such as "total 18, lowered to 16: 16", with the unclamped sum first and the clamped
        // value last.
        Step("total ", extension.sum, ClampText(extension.sum), ": ", extension.clamped);
    }

    void ExplainResources() {
        RolledStart("Resources", trace_.resources, false);
        // This only explains why no belts or gas giants show; the additions that do show come from
        // the trace alone.
        if (profile_.TechLevelValue < 8) {
            Step("tech level ", profile_.TechLevelValue, " is below 8: planetoid belts and gas giants add nothing");
        }
        AdditionSteps(trace_.resources);
        ClampStep(trace_.resources);
    }

    void ExplainLabor() {
        // Labor has no die. The step shows population beside the trace's base, then the same clamp
        // step as the rolled figures.
        Step("population ", profile_.PopulationValue, " - 1 = ", trace_.labor.base);
        ClampStep(trace_.labor);
    }

    void ExplainInfrastructure() {
        RolledStart("Infrastructure", trace_.infrastructure, world_.codes.Has(TradeCode::Ba));
        AdditionSteps(trace_.infrastructure);
        ClampStep(trace_.infrastructure);
    }

    void ExplainCulture() {
        RolledStart("Culture", trace_.culture, world_.codes.Has(TradeCode::Ba));
        AdditionSteps(trace_.culture);
        ClampStep(trace_.culture);
        // This step comes after the clamp step, so for population 0 it overrides the clamped value
        // just shown.
        if (trace_.culture.zeroedByPopulation) Step("population 0 has no culture: Culture 0");
    }

    void ExplainPlanetaryDemand() {
        const DemandTrace& demand = trace_.demand;
        // The flag chooses the wording. The figures come from the record: the population rule, or
        // the larger of Resources and Infrastructure.
        if (demand.baseFromPopulation) {
            Step("demand base: population ", profile_.PopulationValue,
                 " is 3 or less, so the population: ", record_.DemandBase);
        } else {
            Step("demand base: population ", profile_.PopulationValue, " is above 3, so the larger of Resources ",
                 record_.Resources, " and Infrastructure ", record_.Infrastructure, ": ", record_.DemandBase);
        }
        DieStep("demand", kDemandDie, demand.die);
        // Such as die 7, population modifier -1 and Culture modifier 2, which read "demand roll: 7
        // - 1 (population ...) + 2 (Culture ...) = 8".
        Step("demand roll: ", demand.die, " ", Signed(demand.populationModifier), " (population ",
             profile_.PopulationValue, ") ", Signed(demand.cultureModifier), " (Culture ", record_.Culture,
             ") = ", demand.roll);
        // The edge rows and columns print as ranges, because the table lumps everything beyond
        // them together.
        Step("demand table row ", RowText(demand.row), ", column ", ColumnText(demand.column), ": ",
             record_.PlanetaryDemand);
    }

    void ExplainResourceTrade() {
        const auto& r = record_;
        Step("surplus ", r.Surplus, ", shortfall ", r.Shortfall, " (Resources ", r.Resources, " against demand ",
             r.PlanetaryDemand, ", neither below 0)");
        Step("trade-factor die ", DieText(kTradeFactorDie), " = ", trace_.details.tradeFactorRoll, " (range ",
             RangeText(kTradeFactorDie), "): excess factor ", r.ExcessTradeFactor, ", deficit factor ",
             r.DeficitTradeFactor);
        // Only an exact match with kExcessLabel takes the Excess wording; any other label is
        // explained as Deficit.
        if (r.TradeBalanceLabel == kExcessLabel) {
            Step("demand ", r.PlanetaryDemand, " is not above Resources ", r.Resources, ", so Excess: ", r.Resources,
                 " + surplus ", r.Surplus, " x ", r.ExcessTradeFactor, " = ", r.ExcessTrade);
        } else {
            Step("demand ", r.PlanetaryDemand, " is above Resources ", r.Resources, ", so Deficit: ", r.Resources,
                 " + shortfall ", r.Shortfall, " x ", r.DeficitTradeFactor, " = ", r.DeficitTrade);
        }
    }

    void ExplainBaseProduct() {
        const auto& r = record_;
        Step("population factor: multiplier ", profile_.PopulationMultiplier, " x 10^(Labor ", r.Labor,
             " - 7) = ", r.PopulationFactor);
        // 0.1 is passed as a double, so it is printed in the report's number form like the figures
        // beside it.
        Step("(tech level ", profile_.TechLevelValue, " x ", 0.1, " x resource trade ", r.ResourceTrade,
             " x population factor ", r.PopulationFactor, " x Infrastructure ", r.Infrastructure, ") / (Culture ",
             r.Culture, " + 1) = ", r.BaseGrossWorldProduct);
    }

    void ExplainFinishedGoods() {
        const auto& r = record_;
        DieStep("starport development", kStarportDevelopmentDie, trace_.details.starportRoll);
        const auto& deciding = trace_.details.decidingStarport;
        // With no deciding starport, the curve step is skipped, since there is no class to look
        // up.
        if (!deciding) {
            Step("no starport ticked: development and multiplier stay 0");
            return;
        }
        const std::string name(kStarportTypeNames[static_cast<std::size_t>(*deciding)]);
        // With several starports ticked, the text differs from the one deciding name, so this line
        // says which one decides. With exactly one ticked, the step is left out.
        if (world_.starportsText != name) {
            Step("starports ", world_.starportsText, " ticked: the last in A-D order, ", name, ", decides");
        }
        Step("class ", name, " at roll ", trace_.details.starportRoll, ": development ", r.StarportDevelopment);
        // Curves and names are indexed by the same starport value, so the curve shown belongs to
        // the named class.
        const FinishedGoodsCurve& curve = kFinishedGoodsCurves[static_cast<std::size_t>(*deciding)];
        Step("class ", name, " curve: ", curve.ceiling, " - ", curve.ceiling, " / sqrt(development ",
             r.StarportDevelopment, " + ", curve.offset, ") = ", r.FinishedGoodsTradeMultiplier);
    }

    void ExplainInterstellarDemand() {
        Step("interstellar demand die ", DieText(kInterstellarDemandDie), " = ", trace_.details.interstellarRoll,
             " (range ", RangeText(kInterstellarDemandDie), "): multiplier ", record_.InterstellarDemandMultiplier);
    }

    void ExplainFinalProduct() {
        const auto& r = record_;
        Step("base product ", r.BaseGrossWorldProduct, " x finished goods ", r.FinishedGoodsTradeMultiplier,
             " x interstellar demand ", r.InterstellarDemandMultiplier, " = ", r.FinalGrossWorldProduct);
    }

    void ExplainTaxation() {
        const auto& r = record_;
        Step("tax base ", r.GovernmentTaxBase, " (government ", profile_.Government, ") + (law level ",
             profile_.LawLevelValue, " + Culture ", r.Culture, ") / 100 = ", r.TaxationRate);
    }

    void ExplainBudget() {
        const auto& r = record_;
        Step("taxation rate ", r.TaxationRate, " x final product ", r.FinalGrossWorldProduct, " = ",
             r.GovernmentBudget);
    }

    void ExplainCivilianExpenses() {
        const auto& r = record_;
        // 1.1 is passed as a double so it prints in number form; the formula's constants appear as
        // plain text around it.
        Step("(Culture ", r.Culture, " + Infrastructure ", r.Infrastructure, " + law level ", profile_.LawLevelValue,
             ") / 100 x ", 1.1, " x spending factor ", r.GovernmentSpendingFactor, " (government ", profile_.Government,
             ") x budget ", r.GovernmentBudget, " = ", r.CivilianExpenses);
    }

    std::string& out_;
    const NumberSeparators& separators_;
    const WorldDescription& world_;
    const WorldProfile& profile_;
    const EconomyRecord& record_;
    const RunTrace& trace_;
    std::vector<std::string_view> lines_;
};

}  // namespace

void ExplainWriter::Write(std::string& out, const WorldResult& result) {
    // The blank line goes before every world but the first, so the output neither starts nor ends
    // with one.
    if (!first_) out += '\n';
    first_ = false;
    Explanation(out, separators_, result).Write();
}

}  // namespace kolvane
