#pragma once

#include "batch/InputProblem.h"

#include <QStyledItemDelegate>
#include <QValidator>

namespace kolvane {

// Lets through only what can become a valid value of a world's column: a
// profile digit by digit, each one its place offers; a list of trade codes or
// starport classes name by name. A complete valid value is Acceptable; what
// could still become one, Intermediate; anything else is refused as typed.
class WorldValueValidator final : public QValidator {
public:
    WorldValueValidator(ColumnRole role, QObject* parent);
    State validate(QString& input, int& position) const override;

private:
    ColumnRole role_;
};

// What the editor offers, for its tooltip and accessible description.
QString OfferedValues(ColumnRole role);

// Edits the profile, codes and starport cells of the sector table with line
// editors that take only valid values (see WorldValueValidator).
class CellEditorDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
};

}  // namespace kolvane
