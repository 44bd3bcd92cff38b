#include "WorldRunner.h"

#include "generator/GenerateEconomy.h"

#include <utility>

namespace kolvane {

void ClearTrace(RunTrace& trace) {
    for (ExtensionTrace* extension : {&trace.resources, &trace.labor, &trace.infrastructure, &trace.culture}) {
        auto additions = std::move(extension->additions);
        additions.clear();
        *extension = ExtensionTrace{};
        extension->additions = std::move(additions);
    }
    trace.dice = {};
    trace.demand = {};
    trace.details = {};
}

WorldResult WorldRunner::Run(const WorldDescription& world) {
    // The run expects a freshly reset profile and record; the described profile
    // holds nothing but the seven entered values.
    profile_ = world.profile;
    record_.Reset();
    ClearTrace(trace_);
    RunEconomy(profile_, world.codes, world.starports, source_, record_, &trace_);
    return {world, profile_, record_, trace_};
}

}  // namespace kolvane
