#pragma once

#include "batch/TableEconomies.h"
#include "batch/WorldFile.h"
#include "generator/RecordFields.h"
#include "report/NumberFormat.h"

#include <QAbstractTableModel>

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

class QUndoStack;

namespace kolvane {

// The table of the sector window: one row per line or row of the referee's
// file, the file's own columns first, then the economy (its dice and every
// record field) in the report's number forms. It only translates the core's
// data for the views: reading, rolling and writing are the core's.
class SectorModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    // What the views ask for besides the usual roles.
    enum Role {
        SortRole = Qt::UserRole + 1,  // a number as a double, anything else as its text
        // A bad row's problem in words, or for a row read otherwise than
        // written its notes as notes ("Note: ..."); empty for any other row.
        ProblemRole,
        KeyRole,  // a column's key in the files the table is saved as
    };

    explicit SectorModel(const NumberSeparators& separators, QObject* parent = nullptr);

    // Edits go through this stack, so they can be taken back.
    void SetUndoStack(QUndoStack* stack) { undo_ = stack; }

    // A table just read, with its economies.
    void SetTable(WorldFile table, TableEconomies economies);
    // New economies for the same rows (another seed, other runs, or the
    // totals after an edit); marks of changed figures go unless kept.
    void SetEconomies(TableEconomies economies, bool keepChanges);

    const WorldFile& Table() const { return table_; }
    const TableEconomies& Economies() const { return economies_; }
    bool HasTable() const { return !table_.path.empty(); }
    int SourceColumnCount() const { return static_cast<int>(table_.columns.size()); }
    int DiceColumn() const { return SourceColumnCount(); }
    // The record field a column shows, or nothing for the file's own columns and the dice.
    std::optional<std::size_t> FieldOfColumn(int column) const;
    // The column that shows a record field.
    int ColumnOfField(std::size_t field) const { return DiceColumn() + 1 + static_cast<int>(field); }

    // Where a row's rolled economy stands among all of its world's outcomes,
    // for the exact columns: the chance of a Deficit, and how many outcomes
    // give a final product below and equal to the rolled one.
    struct ExactCells {
        std::uint64_t outcomes = 0;
        std::uint64_t deficitOutcomes = 0;
        std::uint64_t productBelow = 0;
        std::uint64_t productExactly = 0;
    };
    // The exact columns, P(Deficit) and the rolled final product's
    // percentile, after every other; off until asked for. Their cells are
    // counted as a job (ExactColumns) and read "…" until then.
    void SetExactColumnsShown(bool shown);
    bool ExactColumnsShown() const { return exactShown_; }
    int DeficitColumn() const { return ColumnOfField(kRecordFieldCount); }
    int PercentileColumn() const { return DeficitColumn() + 1; }
    // The rows with a world whose exact cells are still to be counted.
    std::vector<int> RowsToCount() const;
    // Counts for rows, as RowsToCount named them at `generation`; counts
    // made before a later change of the rows are dropped.
    void SetExactCells(const std::vector<std::pair<int, ExactCells>>& cells, std::uint64_t generation);
    // Grows with every change to a row's world or economy.
    std::uint64_t Generation() const { return generation_; }

    // The column that tells which world a row is, kept in view while the
    // table scrolls: the world's name, or the table's first column.
    int NameColumn() const;

    // The world a column of the file holds, when the referee may edit it.
    std::optional<ColumnRole> EditableRole(int column) const;
    QString SourceCellText(int row, int column) const;
    // Puts text into a cell of the file's columns: the row is read again as
    // the file's rows are, and its world rolled again with the same dice.
    // The economy before the change is kept to show what changed.
    void SetSourceCell(int row, int column, const QString& text);

    // The figures of a row that changed at its last edit: field, before, after.
    struct FigureChange {
        std::size_t field;
        double before;
        double after;
    };
    std::vector<FigureChange> ChangesOf(int row) const;
    // The same in words: "Final GWP (RU) 10.0 → 12.5 (+2.5); …", empty for none.
    QString ChangesText(int row) const;
    // Where the file holds a row: "row 2" of a table, "line 4" of a line file.
    QString PlaceOf(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // An edit of a cell becomes a command on the undo stack.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

signals:
    // A row was read and rolled again after an edit.
    void RowChanged(int row);
    // Rows' exact cells are to be counted again: a new table, new economies, an edit.
    void ExactCellsStale();

private:
    static QString NotesText(const InputRow& input);
    QString NoteOfCell(int row, int column) const;
    QString CellText(int row, int column) const;
    QVariant SortKey(int row, int column) const;
    QVariant HeadingData(int column, int role) const;
    QVariant RowHeadingData(int row, int role) const;
    QString ChangeToolTip(int row, std::size_t field) const;
    bool HasChanged(int row, std::size_t field) const;
    void ReplaceRow(int row, InputRow replacement);
    QVariant ExactData(int row, int column, int role) const;
    QVariant ExactHeadingData(int column, int role) const;
    void ForgetExactCells();

    NumberSeparators separators_;
    WorldFile table_;
    TableEconomies economies_;
    // Each edited row's economy before its last edit.
    std::unordered_map<int, RunOutcome> before_;
    QUndoStack* undo_ = nullptr;
    bool exactShown_ = false;
    std::vector<std::optional<ExactCells>> exact_;
    std::uint64_t generation_ = 0;
};

}  // namespace kolvane
