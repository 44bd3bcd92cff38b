#pragma once

#include <QString>
#include <QUndoCommand>

namespace kolvane {

class SectorModel;

// One edit of a cell of the referee's columns, which rolls the world again;
// undoing it puts the old text back, and so the old economy.
class EditCellCommand final : public QUndoCommand {
public:
    EditCellCommand(SectorModel& model, int row, int column, QString before, QString after);
    void undo() override;
    void redo() override;

private:
    SectorModel& model_;
    int row_;
    int column_;
    QString before_;
    QString after_;
};

}  // namespace kolvane
