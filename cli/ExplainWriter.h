#pragma once

#include "WorldWriter.h"
#include "report/NumberFormat.h"

namespace kolvane {

// The report's figures with every step that made them: each die with its
// range, each addition and its reason, the clamp, the demand table's row and
// column, and each formula with its numbers put in. The figure lines are the
// report's own lines, so the explanation can be read against a report line by
// line. Worlds are separated by one blank line.
class ExplainWriter final : public WorldWriter {
public:
    explicit ExplainWriter(const NumberSeparators& separators) : separators_(separators) {}
    void Write(std::string& out, const WorldResult& result) override;

private:
    NumberSeparators separators_;
    bool first_ = true;
};

}  // namespace kolvane
