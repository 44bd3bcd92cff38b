/*
 * Copies an open table and its economies into the plain data a sheet is made from. SheetSourceOf
 * walks the given row indices, each of which must be below the row count; FileOrder gives the
 * identity order 0, 1, 2 and so on.
 */
#include "sheet/SheetSource.h"

#include "sheet/ProblemText.h"

#include <QFileInfo>

#include <numeric>

namespace kolvane {

std::vector<std::size_t> FileOrder(const WorldFile& table) {
    std::vector<std::size_t> order(table.rows.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    return order;
}

SheetSource SheetSourceOf(const WorldFile& table, const TableEconomies& economies,
                          const std::vector<std::size_t>& order, QDate date) {
    SheetSource source;
    source.fileName = QFileInfo(QString::fromStdString(table.path)).fileName();
    source.seed = economies.seed;
    source.date = date;
    source.runs = economies.totals.runs;
    source.totals = economies.totals.figures;
    for (const std::string& column : table.header) source.sourceColumns.push_back(QString::fromStdString(column));
    source.worlds.reserve(order.size());
    const QString place = table.IsTable() ? QStringLiteral("row %1") : QStringLiteral("line %1");
    for (const std::size_t row : order) {
        const InputRow& input = table.rows[row];
        const auto& outcome = economies.outcomes[row];
        // Rows lacking either a world or an outcome are passed over.
        if (input.World() == nullptr || !outcome) continue;
        source.worlds.push_back({place.arg(input.number), row, *input.World(), *outcome, input.number});
    }
    // Left-out rows follow the file's order, whatever order was given.
    for (const InputRow& input : table.rows) {
        if (const InputProblem* problem = input.Problem()) source.leftOut.push_back(ProblemText(*problem));
    }
    return source;
}

}  // namespace kolvane
