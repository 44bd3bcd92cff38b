#pragma once

#include "generator/EconomyRecord.h"
#include "generator/RandomSource.h"
#include "generator/TradeCodes.h"
#include "generator/WorldProfile.h"
#include "report/FormatReport.h"
#include "report/NumberFormat.h"

namespace kolvane {

// What "View Economy" runs: converts the profile's four digit fields
// (keeping their values with the profile), runs the generation on the
// profile, codes and starports, fills the record with what it computed and
// returns the report text with the given separators. The profile's fields
// must hold digits their lists offer.
EconomyReport GenerateEconomy(WorldProfile& profile, const TradeCodeSet& codes, const StarportSet& starports,
                              RandomSource& source, EconomyRecord& record, const NumberSeparators& separators);

}  // namespace kolvane
