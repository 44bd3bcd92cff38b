/*
 * Keeps the sector window's map in step with its table. Signals from the sort proxy, the model and
 * the figure choice all call Update, which rebuilds at once only while the map is visible;
 * otherwise it marks the map out of date and waits for the map's Show event or for Refresh.
 * Rebuild collects the rows the view shows and passes them to MakeHexMap. MarkCurrent and Choose
 * translate between table rows and map worlds through the source row each map world carries.
 */
#include "sector/TableMap.h"

#include "batch/HexPlace.h"
#include "batch/TableEconomies.h"
#include "batch/WorldFile.h"
#include "charts/HexMap.h"
#include "charts/QtText.h"
#include "generator/MessageText.h"
#include "generator/RecordFields.h"
#include "report/FieldHeadings.h"
#include "sector/MapView.h"
#include "sector/SectorModel.h"
#include "sector/SortProxy.h"
#include "sheet/ProblemText.h"

#include <QComboBox>
#include <QEvent>
#include <QTableView>

namespace kolvane {
namespace {

const QString kNoPlaces = QStringLiteral(
    "No map: the table has no column of places. A column headed Hex, Location, Loc or Position, holding "
    "four digits for each world (its column, then its row: 0304), puts the worlds on the map.");

}  // namespace

// Each item's data is the record field's index, which Field reads back. The default is found by
// that data, not by its position in the list.
void FillMapFigures(QComboBox& figure) {
    for (std::size_t field = 0; field < kRecordFields.size(); ++field) {
        figure.addItem(QtText(FieldHeading(field)), static_cast<qulonglong>(field));
    }
    figure.setCurrentIndex(figure.findData(static_cast<qulonglong>(DefaultMapField())));
}

TableMap::TableMap(SectorModel& model, SortProxy& proxy, QTableView& table, MapView& map, QComboBox& figure,
                   const NumberSeparators& separators)
    : QObject(&map), model_(model), proxy_(proxy), table_(table), map_(map), figure_(figure), separators_(separators) {
    connect(&proxy_, &QAbstractItemModel::layoutChanged, this, &TableMap::Update);
    connect(&proxy_, &QAbstractItemModel::modelReset, this, &TableMap::Update);
    connect(&model_, &SectorModel::RowChanged, this, &TableMap::Update);
    connect(&figure_, &QComboBox::currentIndexChanged, this, &TableMap::Update);
    connect(table_.selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TableMap::MarkCurrent);
    connect(&map_, &MapView::WorldChosen, this, &TableMap::Choose);
    map_.installEventFilter(this);
}

std::size_t TableMap::Field() const {
    const QVariant field = figure_.currentData();
    // With no current item the data is invalid, and the default field is used.
    return field.isValid() ? static_cast<std::size_t>(field.toULongLong()) : DefaultMapField();
}

void TableMap::Update() {
    outOfDate_ = true;
    // A hidden map only stays out of date, so an edit or a sort made while another tab is shown
    // costs no rebuild.
    if (map_.isVisible()) Rebuild();
}

void TableMap::Refresh() {
    if (outOfDate_) Rebuild();
}

bool TableMap::eventFilter(QObject* watched, QEvent* event) {
    // Returning false lets the Show event still reach the map.
    if (watched == &map_ && event->type() == QEvent::Show) Refresh();
    return false;
}

void TableMap::Rebuild() {
    // Cleared before the early returns, so a map showing a message also counts as up to date, and
    // MarkCurrent at the end does not skip.
    outOfDate_ = false;
    if (!model_.HasTable()) {
        map_.ShowNone(QStringLiteral("Open a table to see its worlds on the map."));
        return;
    }
    const WorldFile& table = model_.Table();
    if (!table.IsTable()) {
        map_.ShowNone(QStringLiteral("No map: a file of one world per line has no column of places. ") +
                      QStringLiteral("A table with a Hex column puts its worlds on the map."));
        return;
    }
    const PlaceColumn place = FindPlaceColumn(table.header, {});
    // Without a place column, the reader's problem is shown if there is one, and otherwise the
    // general hint.
    if (!place.index) {
        map_.ShowNone(place.problem ? QStringLiteral("No map: ") + ProblemText(*place.problem) : kNoPlaces);
        return;
    }
    // Straight from the model's rows, in the table's order: the order in
    // which worlds that share a hex are drawn and listed.
    const TableEconomies& economies = model_.Economies();
    std::vector<MapInput> inputs;
    inputs.reserve(static_cast<std::size_t>(proxy_.rowCount()));
    for (int shown = 0; shown < proxy_.rowCount(); ++shown) {
        // Rows the table view hides are left off the map.
        if (table_.isRowHidden(shown)) continue;
        // A proxy row is mapped to its source row, because table.rows and economies.outcomes are
        // indexed by source row.
        const auto row = static_cast<std::size_t>(proxy_.mapToSource(proxy_.index(shown, 0)).row());
        const InputRow& input = table.rows[row];
        const auto& outcome = economies.outcomes[row];
        // A row with no world, or with no economy rolled, gets no mark.
        if (input.World() == nullptr || !outcome) continue;
        inputs.push_back({.index = row, .number = input.number, .world = input.World(), .record = &outcome->record});
    }
    if (inputs.empty()) {
        map_.ShowNone(QStringLiteral("The table holds no world to put on the map."));
        return;
    }
    const std::string& column = table.header[*place.index];
    map_.Show(MakeHexMap(inputs, *place.index, column, Field(), separators_, MapReader::Referee, ProblemText),
              QStringLiteral("The worlds at their places (column %1)").arg(QtText(Quoted(column))));
    // The rebuilt map may list its worlds in another order, so the current row's mark is looked up
    // again.
    MarkCurrent();
}

void TableMap::MarkCurrent() {
    if (outOfDate_) return;  // marked when it is made again
    const QModelIndex current = table_.currentIndex();
    std::optional<std::size_t> marked;
    if (current.isValid()) {
        const auto row = static_cast<std::size_t>(proxy_.mapToSource(current).row());
        const auto& worlds = map_.Map().worlds;
        // While the map shows a message instead of worlds, nothing matches and no hex is marked.
        for (std::size_t world = 0; world < worlds.size() && map_.HasWorlds(); ++world) {
            if (worlds[world].index == row) {
                marked = world;
                break;
            }
        }
    }
    // An empty optional clears the mark, for instance when no cell is current.
    map_.Mark(marked);
}

void TableMap::Choose(std::size_t world) {
    // An index beyond the map's worlds is ignored.
    if (world >= map_.Map().worlds.size()) return;
    const int row = static_cast<int>(map_.Map().worlds[world].index);
    // The cell of the column the referee was in, on the world's row.
    const QModelIndex current = table_.currentIndex();
    // With no current cell the name column is used, and std::max turns a negative column into
    // column 0.
    const int column = current.isValid() ? proxy_.mapToSource(current).column() : model_.NameColumn();
    const QModelIndex cell = proxy_.mapFromSource(model_.index(row, std::max(column, 0)));
    // The map keeps the focus; the table follows.
    table_.setCurrentIndex(cell);
    table_.scrollTo(cell);
}

}  // namespace kolvane
