#pragma once

#include "report/NumberFormat.h"

#include <QObject>

#include <cstddef>

class QComboBox;
class QTableView;

namespace kolvane {

class MapView;
class SectorModel;
class SortProxy;

// Keeps the map of the worlds in step with the sector window's table: the
// worlds shown in the table with their economies (after every roll, edit and
// sort, the rows the table hides left out), coloured by the figure chosen,
// the current world's hex marked, and a world chosen on the map made the
// table's current row.
class TableMap final : public QObject {
public:
    // figure: the choice of the figure the marks are coloured by, each item's
    // data the record field's index.
    TableMap(SectorModel& model, SortProxy& proxy, QTableView& table, MapView& map, QComboBox& figure,
             const NumberSeparators& separators);

    // The map again from the table. A map out of sight is only marked out of
    // date, and made again when it is shown or wanted.
    void Update();
    // Makes an out-of-date map again, as before it is copied or saved.
    void Refresh();
    // The record field the marks are coloured by.
    std::size_t Field() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Rebuild();
    void MarkCurrent();
    void Choose(std::size_t world);

    SectorModel& model_;
    SortProxy& proxy_;
    QTableView& table_;
    MapView& map_;
    QComboBox& figure_;
    NumberSeparators separators_;
    bool outOfDate_ = false;
};

// The choice of the figure a map is coloured by: every figure of the
// economy, under its heading in the table, the final gross world product first chosen.
void FillMapFigures(QComboBox& figure);

}  // namespace kolvane
