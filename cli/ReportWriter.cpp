/*
 * Appends each world's report plus a line break, and adds one more break before every report after
 * the first.
 */
#include "cli/ReportWriter.h"

#include "report/FormatReport.h"

namespace kolvane {

void ReportWriter::Write(std::string& out, const WorldResult& result) {
    if (!first_) out += lineBreak_;
    first_ = false;
    out += FormatReport(result.outcome.record, separators_, lineBreak_);
    out += lineBreak_;
}

}  // namespace kolvane
