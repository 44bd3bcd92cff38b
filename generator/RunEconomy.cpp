#include "generator/RunEconomy.h"

#include "generator/EconomicDetails.h"
#include "generator/EconomicExtensions.h"
#include "generator/PlanetaryDemand.h"
#include "generator/ProfileDigit.h"

namespace kolvane {

RunOutcome RunEconomy(const World& world, RandomSource& source, RunTrace* trace) {
    if (trace) trace->Clear();
    RunOutcome outcome;
    EconomyRecord& record = outcome.record;

    source.Reseed();
    DiceCup dice(source);
    RollEconomicExtensions(world.profile, world.codes, dice, record, trace);
    SelectDemandBase(record, world.profile.Population, trace);
    TotalDemandTable(record, world.profile.Population, dice, trace);
    ComputeEconomicDetails(world.profile, world.starports, dice, record, trace);

    record.ResourcesDigit = ConversionB(record.Resources).value_or(ProfileDigit());
    record.LaborDigit = ConversionB(record.Labor).value_or(ProfileDigit());
    record.InfrastructureDigit = ConversionB(record.Infrastructure).value_or(ProfileDigit());
    record.CultureDigit = ConversionB(record.Culture).value_or(ProfileDigit());
    outcome.dice = dice.Results();
    return outcome;
}

}  // namespace kolvane
