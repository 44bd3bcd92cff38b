#pragma once

#include "WorldDescription.h"
#include "WorldRunner.h"

#include <string>

namespace kolvane {

// One output format. The driver calls Begin once, StartWorld once per world
// of the input, Write once per run of that world, and End once, each
// appending text to out.
class WorldWriter {
public:
    virtual ~WorldWriter() = default;
    virtual void Begin(std::string& /*out*/) {}
    virtual void StartWorld(const WorldDescription& /*world*/) {}
    virtual void Write(std::string& out, const WorldResult& result) = 0;
    virtual void End(std::string& /*out*/) {}
};

}  // namespace kolvane
