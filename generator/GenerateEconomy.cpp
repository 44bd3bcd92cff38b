/*
 * Runs one economy generation. It converts the profile's four digits to values, reseeds the
 * source, and then fills the record through the extension, demand and details steps, where later
 * steps read figures that earlier ones wrote. GenerateEconomy adds the formatted report on top of
 * RunEconomy.
 */
#include "GenerateEconomy.h"

#include "EconomicDetails.h"
#include "EconomicExtensions.h"
#include "PlanetaryDemand.h"
#include "ProfileDigit.h"
#include "report/FormatReport.h"

namespace kolvane {

void RunEconomy(WorldProfile& profile, const TradeCodeSet& codes, const StarportSet& starports, RandomSource& source,
                EconomyRecord& record, RunTrace* trace) {
    // A digit with no conversion counts as 0.
    profile.PopulationValue = ConversionA(profile.Population).value_or(0);
    profile.GovernmentValue = ConversionA(profile.Government).value_or(0);
    profile.LawLevelValue = ConversionA(profile.LawLevel).value_or(0);
    profile.TechLevelValue = ConversionA(profile.TechLevel).value_or(0);

    // Reseeding before the first draw lets a replay source start again from its first die on every
    // run.
    source.Reseed();
    RollEconomicExtensions(profile, codes, source, record, trace);
    SelectDemandBase(record, profile.PopulationValue, trace);
    TotalDemandTable(record, profile.PopulationValue, source, trace);
    ComputeEconomicDetails(profile, starports, source, record, trace);

    record.ResourcesDigit = ConversionB(record.Resources).value_or("");
    record.LaborDigit = ConversionB(record.Labor).value_or("");
    record.InfrastructureDigit = ConversionB(record.Infrastructure).value_or("");
    record.CultureDigit = ConversionB(record.Culture).value_or("");
}

EconomyReport GenerateEconomy(WorldProfile& profile, const TradeCodeSet& codes, const StarportSet& starports,
                              RandomSource& source, EconomyRecord& record, RunTrace* trace) {
    RunEconomy(profile, codes, starports, source, record, trace);
    return FormatReport(record);
}

}  // namespace kolvane
