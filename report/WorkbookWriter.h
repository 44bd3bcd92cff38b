#pragma once

#include "report/WorldWriter.h"

#include <memory>
#include <string>
#include <vector>

namespace kolvane {

class SheetWriter;
struct SheetCell;

// The spreadsheet workbooks an output can be.
enum class WorkbookFormat { Xlsx, Ods };

// A workbook of one sheet, "Worlds", with the same columns as CSV: for a
// table input the table's own columns with every cell as text, as it was
// read (a profile or a code never becomes a number), else the world's
// members; then the dice as text, the record's figures as numbers with number
// formats that show them as the report does (whole numbers "0", money
// "#,##0.0###", multipliers "0.0###", the rest General), its digits and the
// balance label as text; with problems kept, a last column "problem" (see
// CsvWriter). The header row is bold and frozen, each column about as wide
// as its longest cell. The file's bytes come at End; text a workbook cannot
// hold (not UTF-8) or a table larger than a sheet throws InputError.
class WorkbookWriter final : public WorldWriter {
public:
    WorkbookWriter(WorkbookFormat format, bool keepProblems = false);
    ~WorkbookWriter() override;
    void Begin(std::string& out, TableHeader header) override;
    void StartWorld(const InputWorld& input) override;
    void Write(std::string& out, const WorldResult& result) override;
    void WriteSkipped(std::string& out, const InputProblem& problem) override;
    void End(std::string& out) override;

private:
    template <typename Work>
    void Checked(Work&& work);

    std::unique_ptr<SheetWriter> sheet_;
    bool keepProblems_;
    std::size_t columns_ = 0;  // the table's own, before the economy's
    std::vector<SheetCell> worldCells_;
    std::vector<SheetCell> row_;
};

}  // namespace kolvane
