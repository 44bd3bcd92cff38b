#pragma once

#include "batch/TableEconomies.h"
#include "batch/WorldFile.h"
#include "sheet/ProblemText.h"

#include <QFuture>
#include <QString>

#include <memory>
#include <optional>

namespace kolvane {

// What a job off the GUI thread hands back: a table read (for a load), the
// economies rolled, or why it failed. A cancelled job hands back nothing.
struct TableJobResult {
    std::optional<WorldFile> table;
    std::optional<TableEconomies> economies;
    QString error;
    bool cancelled = false;
};

// The jobs run on Qt's thread pool; their futures report progress in
// thousandths, with a text saying what is being done, and can be cancelled.
// Reads a file and rolls its worlds.
QFuture<TableJobResult> StartLoad(const QString& path, std::uint64_t seed, std::uint64_t runs);
// Rolls rows already read (a copy the job owns) with a seed.
QFuture<TableJobResult> StartRoll(std::vector<InputRow> rows, std::uint64_t seed, std::uint64_t runs);

}  // namespace kolvane
