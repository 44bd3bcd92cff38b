#pragma once

#include "cli/InputWorld.h"
#include "generator/RunEconomy.h"
#include "generator/RunTrace.h"

#include <array>
#include <string>
#include <string_view>

namespace kolvane {

// What one generation run produced, as the output writers see it.
struct WorldResult {
    const InputWorld& input;
    const RunOutcome& outcome;
    const RunTrace* trace;  // only for writers that ask for one

    const World& world() const { return input.world; }
};

// The keys that describe the world and its dice, which JSON and CSV put
// before the record's own fields.
inline constexpr std::array<std::string_view, 5> kWorldKeys = {"name", "profile", "tradeCodes", "starports", "dice"};

// One output format. The driver calls Begin once (with the table's header
// when the input is a table, else an empty one), StartWorld once per world
// of the input, Write once per run of that world, and End once, each
// appending text to out.
class WorldWriter {
public:
    virtual ~WorldWriter() = default;
    // Whether Write needs the steps of each run.
    virtual bool WantsTrace() const { return false; }
    virtual void Begin(std::string& /*out*/, TableHeader /*header*/) {}
    virtual void StartWorld(const InputWorld& /*world*/) {}
    virtual void Write(std::string& out, const WorldResult& result) = 0;
    virtual void End(std::string& /*out*/) {}
};

}  // namespace kolvane
