#pragma once

#include "batch/BatchRun.h"
#include "batch/InputProblem.h"
#include "batch/InputWorld.h"

#include <string>

namespace kolvane {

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
    // A table row that was passed over for its problem; most outputs leave it out.
    virtual void WriteSkipped(std::string& /*out*/, const InputProblem& /*problem*/) {}
    virtual void End(std::string& /*out*/) {}
};

}  // namespace kolvane
