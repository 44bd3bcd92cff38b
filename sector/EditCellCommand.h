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

    // The cell it changes (the model's row and column) and the text it puts there.
    int Row() const { return row_; }
    int Column() const { return column_; }
    const QString& After() const { return after_; }

private:
    SectorModel& model_;
    int row_;
    int column_;
    QString before_;
    QString after_;
};

}  // namespace kolvane
