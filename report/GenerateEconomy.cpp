/*
 * Converts the world profile's digit fields, keeps four of the converted values on the profile,
 * runs the economy on them with the trade codes and starports, and returns the report.
 */
#include "report/GenerateEconomy.h"

#include "generator/RunEconomy.h"

namespace kolvane {

EconomyReport GenerateEconomy(WorldProfile& profile, const TradeCodeSet& codes, const StarportSet& starports,
                              RandomSource& source, EconomyRecord& record, const NumberSeparators& separators) {
    const ProfileValues values = ConvertProfile(profile);
    profile.PopulationValue = values.Population;
    profile.GovernmentValue = values.Government;
    profile.LawLevelValue = values.LawLevel;
    profile.TechLevelValue = values.TechLevel;
    // The run's record replaces the caller's whole. The report then uses the default CR LF line
    // break.
    record = RunEconomy({values, codes, starports}, source).record;
    return FormatReport(record, separators);
}

}  // namespace kolvane
