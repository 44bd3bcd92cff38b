/*
 * An undoable cell edit: the constructor names it from the model's headings, and undo and redo
 * write the before or after text through SectorModel::SetSourceCell.
 */
#include "sector/EditCellCommand.h"

#include "sector/SectorModel.h"

#include <utility>

namespace kolvane {

EditCellCommand::EditCellCommand(SectorModel& model, int row, int column, QString before, QString after)
    : model_(model), row_(row), column_(column), before_(std::move(before)), after_(std::move(after)) {
    const QString heading = model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    const QString number = model.headerData(row, Qt::Vertical, Qt::DisplayRole).toString();
    // An emptied cell reads "none", as in "Profile of row 3 to none".
    setText(
        QStringLiteral("%1 of row %2 to %3").arg(heading, number, after_.isEmpty() ? QStringLiteral("none") : after_));
}

void EditCellCommand::undo() {
    model_.SetSourceCell(row_, column_, before_);
}

void EditCellCommand::redo() {
    model_.SetSourceCell(row_, column_, after_);
}

}  // namespace kolvane
