#pragma once

#include "batch/InputWorld.h"
#include "exact/ExactBatchTotal.h"
#include "exact/ExactEconomy.h"

#include <string>

namespace kolvane {

// One form of --exact: a text table, JSON Lines or CSV. The driver calls
// Begin once (with the table's header when the input is a table, else an
// empty one), WriteWorld once each world's outcomes are counted, and for an
// --input batch WriteBatch once at the end, each appending text to out.
class ExactWriter {
public:
    virtual ~ExactWriter() = default;
    virtual void Begin(std::string& /*out*/, TableHeader /*header*/) {}
    virtual void WriteWorld(std::string& out, const InputWorld& input, const ExactEconomy& economy) = 0;
    virtual void WriteBatch(std::string& out, const ExactBatchTotal& total) = 0;
};

}  // namespace kolvane
