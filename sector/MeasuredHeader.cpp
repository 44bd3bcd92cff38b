#include "sector/MeasuredHeader.h"

#include <QAbstractItemModel>
#include <QEvent>

namespace kolvane {

MeasuredHeader::MeasuredHeader(Qt::Orientation orientation, QWidget* parent) : QHeaderView(orientation, parent) {}

void MeasuredHeader::setModel(QAbstractItemModel* model) {
    if (this->model() != nullptr) disconnect(this->model(), nullptr, this, nullptr);
    QHeaderView::setModel(model);
    if (model == nullptr) return;
    // The numbers and icons shown can change (a bad row mended, another file
    // read, the rows sorted) with their count the same: measure again then.
    const auto forget = [this] { measuredCount_ = -1; };
    connect(model, &QAbstractItemModel::headerDataChanged, this, forget);
    connect(model, &QAbstractItemModel::modelReset, this, forget);
    connect(model, &QAbstractItemModel::layoutChanged, this, forget);
}

QSize MeasuredHeader::sizeHint() const {
    if (measuredCount_ != count()) {
        measured_ = QHeaderView::sizeHint();
        measuredCount_ = count();
    }
    return measured_;
}

void MeasuredHeader::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) measuredCount_ = -1;
    QHeaderView::changeEvent(event);
}

}  // namespace kolvane
