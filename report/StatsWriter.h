#pragma once

#include "batch/BatchTotal.h"
#include "batch/InputWorld.h"
#include "batch/StatsAccumulator.h"

#include <string>

namespace kolvane {

// One form of --stats: a text table, JSON Lines or CSV. The driver calls
// Begin once (with the table's header when the input is a table, else an
// empty one), WriteWorld after each world's last run, and for an --input
// batch WriteBatch once at the end, each appending text to out.
class StatsWriter {
public:
    virtual ~StatsWriter() = default;
    virtual void Begin(std::string& /*out*/, TableHeader /*header*/) {}
    virtual void WriteWorld(std::string& out, const InputWorld& input, const StatsAccumulator& stats) = 0;
    virtual void WriteBatch(std::string& out, const BatchTotal& total) = 0;
};

}  // namespace kolvane
