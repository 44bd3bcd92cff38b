/*
 * Rolls a world's four economic extensions into the record. Each one is built by an ExtensionSum:
 * a starting value from a die (on a barren world, a die read through a small table), then
 * additions, then a single clamp whose result is stored. The three dice are drawn in the order
 * Resources, Infrastructure, Culture, and Labor comes from population alone. With a trace, every
 * start, addition and clamp is worded under its figure. WriteExtensionDigits then turns the stored
 * values into profile digits.
 */
#include "generator/EconomicExtensions.h"

#include "generator/ProfileDigit.h"

#include <bit>

namespace kolvane {
namespace {

// The running sum of one extension, telling the trace what it adds.
class ExtensionSum {
public:
    ExtensionSum(Figure figure, RunTrace* trace) : figure_(figure), trace_(trace) {}

    void StartFromDie(std::string_view name, DieShape die, int roll) {
        Explain(trace_, figure_, "{} die {} = {} (range {})", name, die, roll, RangeOf{die});
        value_ = roll;
    }
    // StartFromDie runs first for its trace line, and then value_ is replaced by the table entry;
    // a barren Culture roll of 5 reads as kBarrenCulture[5] = 1.
    void StartFromBarrenTable(std::string_view name, DieShape die, int roll, const std::array<int, 7>& table) {
        StartFromDie(name, die, roll);
        value_ = table.at(static_cast<std::size_t>(roll));
        Explain(trace_, figure_, "a barren world (Ba) reads {} as {}", roll, value_);
    }
    void Add(int amount, std::string_view wording, int operand, int threshold) {
        value_ += amount;
        Explain(trace_, figure_, wording, Signed{amount}, operand, threshold);
    }
    // Each ticked code adds its modifier from the given column once.
    void AddCodeModifiers(const TradeCodeSet& codes, int TradeCodeModifier::*column) {
        // bits &= bits - 1 clears the lowest set bit and countr_zero gives its index, so the codes
        // are visited in table order. For bits 0b101, Ag adds +1 Resources, and Ba's 0 is skipped
        // with no trace line.
        for (auto bits = codes.Bits(); bits != 0; bits &= bits - 1) {
            const auto i = static_cast<std::size_t>(std::countr_zero(bits));
            const int amount = kTradeCodeModifiers[i].*column;
            if (amount == 0) continue;
            value_ += amount;
            Explain(trace_, figure_, "{} trade code {}", Signed{amount}, kTradeCodeNames[i]);
        }
    }
    // The clamp comes once, after every addition. `final` says whether the
    // clamped sum is the figure itself (no later rule overrides it).
    int Clamp(bool final = true) {
        const int clamped = Clamp16(value_);
        if (trace_) ExplainClamp(clamped, final);
        return clamped;
    }
    void Set(int value) { value_ = value; }

private:
    [[gnu::noinline]] void ExplainClamp(int clamped, bool final) {
        // A null figure marks the clamped total as an intermediate, not the figure's result, for
        // sums that a later rule replaces.
        const FigureValue result{final ? figure_ : nullptr, static_cast<double>(clamped)};
        if (value_ < 0) {
            trace_->Add(figure_, "total {}, raised to {}: {}", value_, 0, result);
        } else if (value_ > kHighestDigitValue) {
            trace_->Add(figure_, "total {}, lowered to {}: {}", value_, kHighestDigitValue, result);
        } else {
            trace_->Add(figure_, "total {}, within {}-{}: {}", value_, 0, kHighestDigitValue, result);
        }
    }

    Figure figure_;
    RunTrace* trace_;
    int value_ = 0;
};

}  // namespace

void RollEconomicExtensions(const ProfileValues& profile, const TradeCodeSet& codes, DiceCup& dice,
                            EconomyRecord& record, RunTrace* trace) {
    const bool barren = codes.Has(TradeCode::Ba);

    // Resources
    {
        ExtensionSum sum(&EconomyRecord::Resources, trace);
        const DieShape die = ResourcesDie(codes);
        sum.StartFromDie("Resources", die, dice.Roll(Draw::Resources, die));
        // At tech level 8 or more, both counts are added: a die of 7 with 1 belt, 2 gas giants and
        // code In gives 7 + 1 + 2 + 2 = 12 before the clamp.
        if (profile.TechLevel >= kBeltsAndGiantsTechLevel) {
            sum.Add(profile.PlanetoidBelts, "{} planetoid belts (tech level {} is {} or more)", profile.TechLevel,
                    kBeltsAndGiantsTechLevel);
            sum.Add(profile.GasGiants, "{} gas giants (tech level {} is {} or more)", profile.TechLevel,
                    kBeltsAndGiantsTechLevel);
        } else {
            Explain(trace, &EconomyRecord::Resources,
                    "tech level {} is below {}: planetoid belts and gas giants add nothing", profile.TechLevel,
                    kBeltsAndGiantsTechLevel);
        }
        sum.AddCodeModifiers(codes, &TradeCodeModifier::resources);
        record.Resources = sum.Clamp();
    }

    // Labor
    {
        ExtensionSum sum(&EconomyRecord::Labor, trace);
        // Population 0 gives a total of -1, which the clamp raises.
        sum.Set(profile.Population - 1);
        Explain(trace, &EconomyRecord::Labor, "population {} - {} = {}", profile.Population, 1, profile.Population - 1);
        record.Labor = sum.Clamp();
    }

    // Infrastructure
    {
        ExtensionSum sum(&EconomyRecord::Infrastructure, trace);
        const DieShape die = InfrastructureDie(codes);
        const int roll = dice.Roll(Draw::Infrastructure, die);
        // Only barren worlds read the roll through the table; InfrastructureDie picks the matching
        // d6 from the same codes.
        if (barren) {
            sum.StartFromBarrenTable("Infrastructure", die, roll, kBarrenInfrastructure);
        } else {
            sum.StartFromDie("Infrastructure", die, roll);
        }
        sum.AddCodeModifiers(codes, &TradeCodeModifier::infrastructure);
        record.Infrastructure = sum.Clamp();
    }

    // Culture
    {
        ExtensionSum sum(&EconomyRecord::Culture, trace);
        const DieShape die = CultureDie(codes);
        const int roll = dice.Roll(Draw::Culture, die);
        if (barren) {
            sum.StartFromBarrenTable("Culture", die, roll, kBarrenCulture);
        } else {
            sum.StartFromDie("Culture", die, roll);
        }
        sum.AddCodeModifiers(codes, &TradeCodeModifier::culture);
        // An empty world has no culture, whatever its codes add.
        const bool empty = profile.Population == 0;
        // For population 0 the clamp is traced as not final, because the next lines replace it
        // with 0 whatever the codes added.
        record.Culture = sum.Clamp(!empty);
        if (empty) {
            record.Culture = 0;
            Explain(trace, &EconomyRecord::Culture, "population {} has no culture: Culture {}", profile.Population,
                    Of(&EconomyRecord::Culture, record.Culture));
        }
    }
}

void WriteExtensionDigits(EconomyRecord& record) {
    // A value with no digit conversion leaves a default ProfileDigit instead of failing.
    record.ResourcesDigit = ConversionB(record.Resources).value_or(ProfileDigit());
    record.LaborDigit = ConversionB(record.Labor).value_or(ProfileDigit());
    record.InfrastructureDigit = ConversionB(record.Infrastructure).value_or(ProfileDigit());
    record.CultureDigit = ConversionB(record.Culture).value_or(ProfileDigit());
}

}  // namespace kolvane
