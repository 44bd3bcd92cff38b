#pragma once

#include <QTableView>

namespace kolvane {

class FrozenColumnView;

// The sector window's table of worlds: a heading clicked sorts by its column
// (clicked again, the other way), and the column that names each world stays
// in view while the rest scrolls right, as spreadsheets freeze a column. The
// frozen column is a second view laid over the first column, sharing its
// model, selection and scrolling; the named column is kept first.
class WorldTableView final : public QTableView {
    Q_OBJECT

public:
    explicit WorldTableView(QWidget* parent);

    void setModel(QAbstractItemModel* model) override;
    // Keeps a column of the model in view; -1 for none.
    void SetFrozenColumn(int column);
    int FrozenColumn() const { return frozenColumn_; }
    // The view laid over the frozen column.
    QTableView& Frozen();
    // Opens the editor of the current cell, in whichever view shows it.
    void EditCurrent();
    // A cell's editor is open, in either view.
    bool IsEditing() const;

    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void updateGeometries() override;

private:
    void ShowFrozenColumnOnly();
    void KeepFrozenColumnFirst();
    void UpdateFrozenGeometry();
    void SortFromFrozenHeading(int column);
    bool FrozenShown() const;

    FrozenColumnView* frozen_;
    int frozenColumn_ = -1;
};

}  // namespace kolvane
