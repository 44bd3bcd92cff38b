/*
 * Three views over the sector model. SortProxy orders rows by the model's SortRole values.
 * ProblemsProxy keeps, as a single column, only the rows that have a problem text. FileNotesModel
 * lists the table's notes on the file as a whole and resets whenever the model does.
 */
#include "sector/SortProxy.h"

#include "sector/SectorModel.h"
#include "sheet/ProblemText.h"

namespace kolvane {
namespace {

// Only an empty QString counts; a variant that is not a string, such as a double 0, is not empty.
bool IsEmpty(const QVariant& key) {
    return key.typeId() == QMetaType::QString && key.toString().isEmpty();
}

}  // namespace

SortProxy::SortProxy(QObject* parent) : QSortFilterProxyModel(parent) {
    setSortRole(SectorModel::SortRole);
    collator_.setNumericMode(true);
    collator_.setCaseSensitivity(Qt::CaseInsensitive);
}

// One entry per shown row, each being its source row read through column 0.
std::vector<std::size_t> SortProxy::SourceRows() const {
    std::vector<std::size_t> rows;
    rows.reserve(static_cast<std::size_t>(rowCount()));
    for (int row = 0; row < rowCount(); ++row)
        rows.push_back(static_cast<std::size_t>(mapToSource(index(row, 0)).row()));
    return rows;
}

bool SortProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    const QVariant a = left.data(sortRole());
    const QVariant b = right.data(sortRole());
    // Empty cells (bad rows' figures, blank cells) go last in ascending order
    // and first in descending, as spreadsheets put them.
    if (IsEmpty(a) || IsEmpty(b)) return !IsEmpty(a) && IsEmpty(b);
    const bool numberA = a.typeId() == QMetaType::Double;
    const bool numberB = b.typeId() == QMetaType::Double;
    if (numberA && numberB) return a.toDouble() < b.toDouble();
    // Mixed kinds: a double comes before any other value; for example, 3.5 sorts before "n/a".
    if (numberA != numberB) return numberA;  // numbers before texts
    // Anything that is neither a double nor empty is compared as text by the collator.
    return collator_.compare(a.toString(), b.toString()) < 0;
}

ProblemsProxy::ProblemsProxy(QObject* parent) : QSortFilterProxyModel(parent) {}

bool ProblemsProxy::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    // A row stays when column 0 carries a non-empty problem text.
    return !sourceModel()->index(sourceRow, 0, sourceParent).data(SectorModel::ProblemRole).toString().isEmpty();
}

bool ProblemsProxy::filterAcceptsColumn(int sourceColumn, const QModelIndex&) const {
    return sourceColumn == 0;
}

QVariant ProblemsProxy::data(const QModelIndex& index, int role) const {
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
        // The line shows the row's problem text, not the cell's own value.
        return mapToSource(index).data(SectorModel::ProblemRole);
    }
    // The table's row colours are dropped so the problem lines keep the list's plain look.
    if (role == Qt::BackgroundRole || role == Qt::ForegroundRole) return {};
    return QSortFilterProxyModel::data(index, role);
}

FileNotesModel::FileNotesModel(const SectorModel& table, QObject* parent) : QAbstractListModel(parent), table_(table) {
    // A table read anew brings its own notes.
    connect(&table, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
    connect(&table, &QAbstractItemModel::modelReset, this, [this] { endResetModel(); });
}

int FileNotesModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(table_.Table().notes.size());
}

QVariant FileNotesModel::data(const QModelIndex& index, int role) const {
    // Rows past the current notes return nothing.
    if (!index.isValid() || index.row() >= rowCount()) return {};
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
    return QStringLiteral("Note: ") + ProblemText(table_.Table().notes[static_cast<std::size_t>(index.row())]);
}

}  // namespace kolvane
