#include "sector/WorldTableView.h"

#include "sector/CellEditors.h"
#include "sector/MeasuredHeader.h"

#include <QHeaderView>
#include <QScrollBar>

namespace kolvane {

// The view over the frozen column, which says when its editor is open.
class FrozenColumnView final : public QTableView {
public:
    using QTableView::QTableView;
    bool IsEditing() const { return state() == EditingState; }
};

WorldTableView::WorldTableView(QWidget* parent) : QTableView(parent), frozen_(new FrozenColumnView(this)) {
    // Qt's own table makes its heading clickable; one of ours must be told.
    auto* heading = new MeasuredHeader(Qt::Horizontal, this);
    heading->setSectionsClickable(true);
    heading->setHighlightSections(true);
    setHorizontalHeader(heading);
    setVerticalHeader(new MeasuredHeader(Qt::Vertical, this));
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setHorizontalScrollMode(ScrollPerPixel);

    frozen_->setObjectName(QStringLiteral("frozenColumn"));
    frozen_->setAccessibleName(QStringLiteral("World names"));
    frozen_->setAccessibleDescription(QStringLiteral("The column that names each world, kept in view"));
    // Clicks in the frozen column work the table; the keyboard stays in it.
    frozen_->setFocusPolicy(Qt::ClickFocus);
    frozen_->setFocusProxy(this);
    frozen_->verticalHeader()->hide();
    frozen_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    frozen_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    frozen_->horizontalHeader()->setSectionsClickable(true);
    frozen_->horizontalHeader()->setSortIndicatorShown(true);
    frozen_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen_->setFrameShape(QFrame::NoFrame);
    frozen_->setTabKeyNavigation(false);
    // The cells' editors take only valid values, in either view; each view
    // has its own, as an editor answers to the view that made it.
    setItemDelegate(new CellEditorDelegate(this));
    frozen_->setItemDelegate(new CellEditorDelegate(frozen_));
    // Over the table's own heading and cells, which were made after it.
    frozen_->raise();
    frozen_->hide();

    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        if (column == frozenColumn_) {
            frozen_->setColumnWidth(column, size);
            UpdateFrozenGeometry();
        }
    });
    connect(horizontalHeader(), &QHeaderView::sectionMoved, this, [this] { KeepFrozenColumnFirst(); });
    connect(horizontalHeader(), &QHeaderView::sortIndicatorChanged, this,
            [this](int column, Qt::SortOrder order) { frozen_->horizontalHeader()->setSortIndicator(column, order); });
    connect(frozen_->horizontalHeader(), &QHeaderView::sectionClicked, this, &WorldTableView::SortFromFrozenHeading);
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, frozen_->verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(frozen_->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
            &QAbstractSlider::setValue);
}

void WorldTableView::setModel(QAbstractItemModel* model) {
    QTableView::setModel(model);
    frozen_->setModel(model);
    frozen_->setSelectionModel(selectionModel());
    frozen_->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    if (model == nullptr) return;
    // Columns come and go with each table read.
    connect(model, &QAbstractItemModel::modelReset, this, [this] { SetFrozenColumn(frozenColumn_); });
}

void WorldTableView::SetFrozenColumn(int column) {
    frozenColumn_ = model() != nullptr && column < model()->columnCount() ? column : -1;
    ShowFrozenColumnOnly();
    KeepFrozenColumnFirst();
    frozen_->setEditTriggers(editTriggers());
    frozen_->setSelectionBehavior(selectionBehavior());
    frozen_->setVisible(FrozenShown());
    UpdateFrozenGeometry();
}

void WorldTableView::EditCurrent() {
    const QModelIndex current = currentIndex();
    if (!current.isValid()) return;
    if (current.column() == frozenColumn_ && FrozenShown()) {
        frozen_->edit(current);
    } else {
        edit(current);
    }
}

QTableView& WorldTableView::Frozen() {
    return *frozen_;
}

bool WorldTableView::IsEditing() const {
    return state() == EditingState || frozen_->IsEditing();
}

bool WorldTableView::FrozenShown() const {
    return frozenColumn_ >= 0 && !isColumnHidden(frozenColumn_);
}

void WorldTableView::ShowFrozenColumnOnly() {
    if (model() == nullptr) return;
    for (int column = 0; column < model()->columnCount(); ++column) {
        frozen_->setColumnHidden(column, column != frozenColumn_);
    }
    if (frozenColumn_ >= 0) frozen_->setColumnWidth(frozenColumn_, columnWidth(frozenColumn_));
}

// The frozen view covers the table's first section: the frozen column
// must be that section, whatever the referee dragged before it.
void WorldTableView::KeepFrozenColumnFirst() {
    if (frozenColumn_ < 0) return;
    QHeaderView* heading = horizontalHeader();
    const int at = heading->visualIndex(frozenColumn_);
    if (at > 0) {
        const QSignalBlocker quiet(heading);
        heading->moveSection(at, 0);
    }
}

void WorldTableView::SortFromFrozenHeading(int column) {
    // The frozen heading sorts as the table's own heading does.
    QHeaderView* heading = horizontalHeader();
    const bool again = heading->sortIndicatorSection() == column;
    const Qt::SortOrder order =
        again && heading->sortIndicatorOrder() == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    heading->setSortIndicator(column, order);
}

void WorldTableView::UpdateFrozenGeometry() {
    if (!FrozenShown()) {
        frozen_->hide();
        return;
    }
    frozen_->show();
    frozen_->setGeometry(verticalHeader()->width() + frameWidth(), frameWidth(), columnWidth(frozenColumn_),
                         viewport()->height() + horizontalHeader()->height());
}

void WorldTableView::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    UpdateFrozenGeometry();
}

void WorldTableView::updateGeometries() {
    QTableView::updateGeometries();
    UpdateFrozenGeometry();
}

// Moving left onto a cell hidden under the frozen column scrolls it out.
QModelIndex WorldTableView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    const QModelIndex current = QTableView::moveCursor(action, modifiers);
    if (FrozenShown() && current.isValid() && current.column() != frozenColumn_) {
        const int hidden = frozen_->columnWidth(frozenColumn_) - visualRect(current).left();
        if (hidden > 0) horizontalScrollBar()->setValue(horizontalScrollBar()->value() - hidden);
    }
    return current;
}

void WorldTableView::scrollTo(const QModelIndex& index, ScrollHint hint) {
    // The frozen column is always in view: going to one of its cells scrolls
    // to its row alone, by the first column shown beside it.
    if (index.isValid() && index.column() == frozenColumn_ && FrozenShown()) {
        const int beside = columnAt(frozen_->columnWidth(frozenColumn_) + 1);
        if (beside >= 0 && beside != frozenColumn_) QTableView::scrollTo(index.siblingAtColumn(beside), hint);
        return;
    }
    QTableView::scrollTo(index, hint);
}

}  // namespace kolvane
