#pragma once

#include "report/NumberFormat.h"
#include "report/WorldWriter.h"

#include <string_view>

namespace kolvane {

// The window's report text for every run: each report followed by one line
// break, and one blank line between reports. With "\r\n" a single world gives
// exactly the bytes "Save Economy" writes. In a batch, each report of a
// named world is preceded by one line naming it, "=== Regina ===", so the
// report text itself stays as the window shows it.
class ReportWriter final : public WorldWriter {
public:
    ReportWriter(const NumberSeparators& separators, std::string_view lineBreak, bool batch)
        : separators_(separators), lineBreak_(lineBreak), batch_(batch) {}
    void Write(std::string& out, const WorldResult& result) override;

private:
    NumberSeparators separators_;
    std::string_view lineBreak_;
    bool batch_;
    bool first_ = true;
};

}  // namespace kolvane
