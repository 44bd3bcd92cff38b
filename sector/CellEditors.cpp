#include "sector/CellEditors.h"

#include "generator/TradeCodes.h"
#include "generator/World.h"
#include "sector/SectorModel.h"

#include <QLineEdit>
#include <QSortFilterProxyModel>

#include <span>

namespace kolvane {
namespace {

// Whether text is the start of one of the names.
bool StartsAName(std::string_view text, std::span<const std::string_view> names) {
    for (const auto name : names) {
        if (name.substr(0, text.size()) == text) return true;
    }
    return false;
}

QValidator::State ValidateProfile(const QString& input) {
    const std::string text = input.toUpper().toStdString();
    if (text.size() > kProfileFieldCount) return QValidator::Invalid;
    for (std::size_t field = 0; field < text.size(); ++field) {
        if (!IsOffered(field, text.substr(field, 1))) return QValidator::Invalid;
    }
    return ParseProfile(text) ? QValidator::Acceptable : QValidator::Intermediate;
}

template <typename Set>
QValidator::State ValidateList(const QString& input, Parsed<Set> (*parse)(std::string_view),
                               std::span<const std::string_view> names) {
    const std::string text = input.toStdString();
    if (parse(text)) return QValidator::Acceptable;
    // Every name but the last must be whole; the last may be half typed.
    const auto items = SplitAt(text, ',');
    for (std::size_t i = 0; i < items.size(); ++i) {
        const bool last = i + 1 == items.size();
        if (last ? !StartsAName(items[i], names) : !parse(items[i])) return QValidator::Invalid;
    }
    return QValidator::Intermediate;
}

ColumnRole RoleOf(const QModelIndex& index) {
    const auto* proxy = qobject_cast<const QSortFilterProxyModel*>(index.model());
    const QModelIndex source = proxy != nullptr ? proxy->mapToSource(index) : index;
    const auto* model = qobject_cast<const SectorModel*>(source.model());
    return model != nullptr ? model->EditableRole(source.column()).value_or(ColumnRole::Name) : ColumnRole::Name;
}

}  // namespace

WorldValueValidator::WorldValueValidator(ColumnRole role, QObject* parent) : QValidator(parent), role_(role) {}

QValidator::State WorldValueValidator::validate(QString& input, int&) const {
    switch (role_) {
        case ColumnRole::Profile:
            input = input.toUpper();
            return ValidateProfile(input);
        case ColumnRole::Codes:
            return ValidateList(input, ParseTradeCodes, kTradeCodeNames);
        case ColumnRole::Starports:
            input = input.toUpper();
            return ValidateList(input, ParseStarports, kStarportTypeNames);
        case ColumnRole::Name:
            return Acceptable;
    }
    return Invalid;
}

QString OfferedValues(ColumnRole role) {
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
    return {};
}

QWidget* CellEditorDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                          const QModelIndex& index) const {
    const ColumnRole role = RoleOf(index);
    auto* editor = new QLineEdit(parent);
    editor->setObjectName(QStringLiteral("cellEditor"));
    editor->setValidator(new WorldValueValidator(role, editor));
    editor->setToolTip(OfferedValues(role));
    editor->setAccessibleName(index.model()->headerData(index.column(), Qt::Horizontal).toString());
    editor->setAccessibleDescription(OfferedValues(role));
    return editor;
}

void CellEditorDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    auto* line = qobject_cast<QLineEdit*>(editor);
    // A value left half typed changes nothing.
    if (line == nullptr || !line->hasAcceptableInput()) return;
    model->setData(index, line->text(), Qt::EditRole);
}

}  // namespace kolvane
