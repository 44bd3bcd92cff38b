#pragma once

#include <QAbstractListModel>
#include <QCollator>
#include <QSortFilterProxyModel>

#include <cstddef>
#include <vector>

namespace kolvane {

// Sorts the sector table by any column: figures as numbers, the file's own
// cells as a person reads them (digits in a text by their value, "9" before
// "10", without regard to case), empty cells last in ascending order and
// first in descending, as spreadsheets put them.
class SortProxy final : public QSortFilterProxyModel {
public:
    explicit SortProxy(QObject* parent = nullptr);

    // The source model's rows in the order shown.
    std::vector<std::size_t> SourceRows() const;

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    QCollator collator_;
};

// The bad rows of the sector table alone, each as one line: where it is and
// what is wrong, for the problems list.
class ProblemsProxy final : public QSortFilterProxyModel {
public:
    explicit ProblemsProxy(QObject* parent = nullptr);
    QVariant data(const QModelIndex& index, int role) const override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool filterAcceptsColumn(int sourceColumn, const QModelIndex& sourceParent) const override;
};

class SectorModel;

// The notes about the table as a whole (economy columns of an earlier roll
// replaced, starports E and X read as none), each as one line "Note: …",
// for the problems list above the rows' problems.
class FileNotesModel final : public QAbstractListModel {
public:
    explicit FileNotesModel(const SectorModel& table, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    const SectorModel& table_;
};

}  // namespace kolvane
