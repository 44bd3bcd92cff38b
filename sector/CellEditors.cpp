/*
 * Supplies the sector table's cell editors. CellEditorDelegate finds an index's ColumnRole through
 * the sort proxy and the SectorModel. It gives a line editor a WorldValueValidator for that role,
 * and OfferedValues as the editor's tooltip and accessible description. It writes back only text
 * the validator accepts. The validator leaves every judgement to CheckTypedValue and may replace
 * the input with the checked text.
 */
#include "sector/CellEditors.h"

#include "batch/TypedValue.h"
#include "generator/TradeCodes.h"
#include "sector/SectorModel.h"

#include <QLineEdit>
#include <QSortFilterProxyModel>

#include <span>

namespace kolvane {
namespace {

// The view may show a sort proxy, so its index is mapped to the source before asking the
// SectorModel. Any other model, or a column with no editable role, falls back to Name.
ColumnRole RoleOf(const QModelIndex& index) {
    const auto* proxy = qobject_cast<const QSortFilterProxyModel*>(index.model());
    const QModelIndex source = proxy != nullptr ? proxy->mapToSource(index) : index;
    const auto* model = qobject_cast<const SectorModel*>(source.model());
    return model != nullptr ? model->EditableRole(source.column()).value_or(ColumnRole::Name) : ColumnRole::Name;
}

}  // namespace

WorldValueValidator::WorldValueValidator(ColumnRole role, QObject* parent) : QValidator(parent), role_(role) {}

QValidator::State WorldValueValidator::validate(QString& input, int&) const {
    const std::string typed = input.toStdString();
    const TypedValue checked = CheckTypedValue(role_, typed);
    // A profile and starport classes are shown in capitals as they are typed.
    if (checked.state != TypedState::Invalid && checked.text != typed) input = QString::fromStdString(checked.text);
    switch (checked.state) {
        case TypedState::Acceptable:
            return Acceptable;
        case TypedState::Intermediate:
            return Intermediate;
        case TypedState::Invalid:
            break;
    }
    // The Invalid case leaves the switch and ends here, as would any value outside the three
    // states.
    return Invalid;
}

QString OfferedValues(ColumnRole role) {
    // Names are views, so each is converted with its explicit length, and all are joined with
    // single spaces.
    const auto join = [](std::span<const std::string_view> names) {
        QStringList list;
        for (const auto name : names) list << QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
        return list.join(QLatin1Char(' '));
    };
    switch (role) {
        case ColumnRole::Profile:
            return QStringLiteral(
                "Seven digits: population 0-A, government 0-D, law level 0-A, tech level 0-F, "
                "population multiplier 0-9, planetoid belts 0-3, gas giants 0-5");
        case ColumnRole::Codes:
            return QStringLiteral("Trade codes separated by commas, from: ") + join(kTradeCodeNames);
        case ColumnRole::Starports:
            return QStringLiteral("Starport classes separated by commas, from: ") + join(kStarportTypeNames);
        case ColumnRole::Name:
            break;
    }
    // Name offers no list of values, so its editor gets an empty tooltip and description.
    return {};
}

QWidget* CellEditorDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                          const QModelIndex& index) const {
    const ColumnRole role = RoleOf(index);
    auto* editor = new QLineEdit(parent);
    editor->setObjectName(QStringLiteral("cellEditor"));
    // The validator is parented to the editor, so Qt deletes it with the editor.
    editor->setValidator(new WorldValueValidator(role, editor));
    editor->setToolTip(OfferedValues(role));
    // The accessible name is the column's heading.
    editor->setAccessibleName(index.model()->headerData(index.column(), Qt::Horizontal).toString());
    editor->setAccessibleDescription(OfferedValues(role));
    return editor;
}

void CellEditorDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    // An editor that is not a QLineEdit is ignored.
    auto* line = qobject_cast<QLineEdit*>(editor);
    // A value left half typed changes nothing.
    if (line == nullptr || !line->hasAcceptableInput()) return;
    model->setData(index, line->text(), Qt::EditRole);
}

}  // namespace kolvane
