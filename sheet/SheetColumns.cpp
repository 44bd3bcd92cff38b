/*
 * Resolves the sheet's columns into SheetColumn entries. The default set is the table's own
 * header, or the world members when there is no header, followed by the four extension digits and
 * two money figures. Names given by the user are matched while ignoring case and surrounding
 * spaces, in a fixed order: first the header, then the members (only without a header), then
 * "dice", then each record field by key or name. The first match wins, so a header column called
 * "dice" shadows the dice.
 */
#include "sheet/SheetColumns.h"

#include "batch/InputProblem.h"
#include "batch/InputWorld.h"
#include "generator/MessageText.h"
#include "generator/RecordFields.h"

namespace kolvane {
namespace {

QString FromView(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

bool Same(const QString& a, const QString& b) {
    // " Hex " and "hex" are the same here: both sides are trimmed and compared without regard to
    // case.
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

std::optional<SheetColumn> ColumnNamed(const QString& name, const std::vector<QString>& sourceColumns) {
    for (std::size_t i = 0; i < sourceColumns.size(); ++i) {
        if (Same(name, sourceColumns[i])) return SheetColumn{SheetColumn::Kind::Source, i};
    }
    // Member names count only when the table has no header, that is, for a file of lines.
    if (sourceColumns.empty()) {
        for (std::size_t i = 0; i < kWorldMembers.size(); ++i) {
            if (Same(name, FromView(kWorldMembers[i].key))) return SheetColumn{SheetColumn::Kind::Member, i};
        }
    }
    if (Same(name, FromView(kDiceKey))) return SheetColumn{SheetColumn::Kind::Dice, 0};
    for (std::size_t i = 0; i < kRecordFields.size(); ++i) {
        // A figure can be called either by its key or by its display name.
        if (Same(name, FromView(kRecordFields[i].key)) || Same(name, FromView(kRecordFields[i].name))) {
            return SheetColumn{SheetColumn::Kind::Field, i};
        }
    }
    return std::nullopt;
}

std::size_t FieldIndex(double EconomyRecord::*member) {
    // The entry that FieldOf finds, minus the start of kRecordFields, gives that entry's place in
    // the array.
    return static_cast<std::size_t>(&FieldOf(member) - kRecordFields.data());
}

}  // namespace

std::vector<SheetColumn> DefaultSheetColumns(const std::vector<QString>& sourceColumns) {
    std::vector<SheetColumn> columns;
    if (sourceColumns.empty()) {
        for (std::size_t i = 0; i < kWorldMembers.size(); ++i) columns.push_back({SheetColumn::Kind::Member, i});
    }
    for (std::size_t i = 0; i < sourceColumns.size(); ++i) columns.push_back({SheetColumn::Kind::Source, i});
    // Each extension's digit is the field after its number.
    for (const auto member :
         {&EconomyRecord::Resources, &EconomyRecord::Labor, &EconomyRecord::Infrastructure, &EconomyRecord::Culture}) {
        columns.push_back({SheetColumn::Kind::Field, FieldIndex(member) + 1});
    }
    columns.push_back({SheetColumn::Kind::Field, FieldIndex(&EconomyRecord::FinalGrossWorldProduct)});
    columns.push_back({SheetColumn::Kind::Field, FieldIndex(&EconomyRecord::GovernmentBudget)});
    return columns;
}

std::vector<SheetColumn> SheetColumnsNamed(const std::vector<std::string>& names,
                                           const std::vector<QString>& sourceColumns) {
    std::vector<SheetColumn> columns;
    for (const std::string& name : names) {
        const auto column = ColumnNamed(QString::fromStdString(name), sourceColumns);
        // The first name that matches nothing throws, and the columns already resolved are dropped
        // with the exception.
        if (!column) {
            throw InputError(InputProblem{
                .column = name,
                .reason = "the sheet has no column " + Quoted(name) +
                          ": a column is one of the table's, \"dice\", or a figure such as finalGrossWorldProduct",
                .hint = ProblemHint::ColumnNotFound});
        }
        columns.push_back(*column);
    }
    return columns;
}

}  // namespace kolvane
