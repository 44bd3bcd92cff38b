#pragma once

#include "EconomyRecord.h"
#include "RandomSource.h"
#include "RunTrace.h"
#include "TradeCodes.h"
#include "WorldProfile.h"

#include <string>

namespace kolvane {

// The report text: lines separated by CR LF, no line break after the last.
using EconomyReport = std::string;

// One generation run. Converts the four digit fields of the profile (keeping
// their values in it), reseeds the source, rolls the extensions, the demand
// and the details in that order, drawing exactly seven numbers, fills the
// record's digits and returns the report.
//
// The record must hold its initial values: fields no rule assigns in a run
// (the starport figures with no class ticked) keep them. The profile's fields
// must hold digits their lists offer.
EconomyReport GenerateEconomy(WorldProfile& profile, const TradeCodeSet& codes, const StarportSet& starports,
                              RandomSource& source, EconomyRecord& record, RunTrace* trace = nullptr);

// The run without the report text, for callers that format the record
// themselves (JSON, CSV, statistics).
void RunEconomy(WorldProfile& profile, const TradeCodeSet& codes, const StarportSet& starports, RandomSource& source,
                EconomyRecord& record, RunTrace* trace = nullptr);

}  // namespace kolvane
