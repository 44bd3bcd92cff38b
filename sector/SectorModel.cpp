/*
 * Backs the sector window's table view: each row is a line or row of the referee's file, showing
 * the file's cells first, then the rolled economy's dice, every record field, and optionally two
 * exact columns. Edits arrive through setData, become commands on an undo stack, and come back
 * through SetSourceCell, which re-reads the row and hands it to ReplaceRow. ReplaceRow re-rolls
 * the row with the table's seed and keeps the old outcome so changed figures can be marked. Exact
 * counts are worked out elsewhere from RowsToCount and returned through SetExactCells. A
 * generation number, bumped by every change, makes SetExactCells drop counts that arrive after the
 * rows have changed.
 */
#include "sector/SectorModel.h"

#include "charts/QtText.h"
#include "generator/RecordFields.h"
#include "report/ExplainWriter.h"
#include "report/FieldHeadings.h"
#include "report/FigureForm.h"
#include "report/PercentText.h"
#include "sector/EditCellCommand.h"
#include "sheet/ProblemText.h"

#include <QApplication>
#include <QColor>
#include <QIcon>
#include <QStyle>
#include <QUndoStack>

#include <cmath>

namespace kolvane {
namespace {

// The members of a line file's world in the order of its columns.
constexpr std::array<std::optional<ColumnRole>, kWorldMembers.size()> kLineRoles = {
    std::nullopt, ColumnRole::Profile, ColumnRole::Codes, ColumnRole::Starports};

QString FromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Joins the dice with bare commas, e.g. {3, 5, 1} gives "3,5,1"; no dice give an empty string.
QString DiceText(const DiceResults& dice) {
    QString text;
    for (std::size_t i = 0; i < dice.size(); ++i) {
        if (i > 0) text += QLatin1Char(',');
        text += QString::number(dice[i]);
    }
    return text;
}

// The cells a row holds, good or bad.
const std::vector<std::string>& CellsOf(const InputRow& row) {
    // A row holds either a world or a problem, and both keep the cells as read, so a bad table row
    // can still show and edit its cells.
    return row.World() ? row.World()->cells : row.Problem()->cells;
}

// A line file's world with one member changed; the value was checked by the editor.
InputWorld WithMember(InputWorld world, ColumnRole role, const std::string& text) {
    // The Name role leaves the world as it was; EditableRole never offers it for a line file,
    // since its first column has no role.
    switch (role) {
        case ColumnRole::Profile:
            world.world.profile = Required(ParseProfile(text));
            break;
        case ColumnRole::Codes:
            world.world.codes = Required(ParseTradeCodes(text));
            break;
        case ColumnRole::Starports:
            world.world.starports = Required(ParseStarports(text));
            break;
        case ColumnRole::Name:
            break;
    }
    return world;
}

}  // namespace

SectorModel::SectorModel(const NumberSeparators& separators, QObject* parent)
    : QAbstractTableModel(parent), separators_(separators) {}

// The reset tells views to drop every row and column at once. The old edit marks and exact counts
// belong to the old rows, so both are cleared.
void SectorModel::SetTable(WorldFile table, TableEconomies economies) {
    beginResetModel();
    table_ = std::move(table);
    economies_ = std::move(economies);
    before_.clear();
    ForgetExactCells();
    endResetModel();
    // Emitted after the reset so that whoever counts again sees the new rows and the new
    // generation.
    emit ExactCellsStale();
}

void SectorModel::SetEconomies(TableEconomies economies, bool keepChanges) {
    // Economies rolled for another number of rows cannot be lined up with these rows, so they are
    // ignored.
    if (economies.outcomes.size() != table_.rows.size()) return;  // for rows that are gone
    economies_ = std::move(economies);
    // The same seed rolls the same economies: only another seed moves where they stand.
    if (!keepChanges) {
        before_.clear();
        ForgetExactCells();
    }
    // Only the economy's columns, from the dice to the last, can change here; the file's own
    // columns stay as they were.
    if (rowCount() > 0) emit dataChanged(index(0, DiceColumn()), index(rowCount() - 1, columnCount() - 1));
    if (!keepChanges) emit ExactCellsStale();
}

void SectorModel::ForgetExactCells() {
    // One empty slot per row. Bumping the generation makes SetExactCells reject counts still on
    // their way for the old rows.
    exact_.assign(table_.rows.size(), std::nullopt);
    ++generation_;
}

void SectorModel::SetExactColumnsShown(bool shown) {
    // With no table, columnCount is 0, so there are no columns to add or remove; only the flag is
    // kept for when a table arrives.
    if (shown == exactShown_ || !HasTable()) {
        exactShown_ = shown;
        return;
    }
    // The two exact columns come after the last record field, at DeficitColumn and
    // PercentileColumn.
    const int first = DeficitColumn();
    if (shown) {
        beginInsertColumns({}, first, first + 1);
        exactShown_ = true;
        endInsertColumns();
        // Counts that are missing are asked for once the columns appear; hiding them keeps any
        // counts already made.
        emit ExactCellsStale();
    } else {
        beginRemoveColumns({}, first, first + 1);
        exactShown_ = false;
        endRemoveColumns();
    }
}

std::vector<int> SectorModel::RowsToCount() const {
    std::vector<int> rows;
    for (std::size_t row = 0; row < exact_.size(); ++row) {
        // A row is counted only if it has no count yet, has a rolled outcome, and read as a world
        // rather than a problem.
        if (!exact_[row] && economies_.outcomes[row] && table_.rows[row].World()) rows.push_back(static_cast<int>(row));
    }
    return rows;
}

void SectorModel::SetExactCells(const std::vector<std::pair<int, ExactCells>>& cells, std::uint64_t generation) {
    // Counts made for an older generation describe rows that have since changed, so all of them
    // are dropped.
    if (generation != generation_) return;
    for (const auto& [row, counted] : cells) exact_[static_cast<std::size_t>(row)] = counted;
    if (exactShown_ && rowCount() > 0) {
        // Only the two exact columns are refreshed, and only while they are on screen.
        emit dataChanged(index(0, DeficitColumn()), index(rowCount() - 1, PercentileColumn()));
    }
}

std::optional<std::size_t> SectorModel::FieldOfColumn(int column) const {
    // With 4 file columns the dice are column 4 and field 0 is column 5: 5 - 4 - 1 = 0. The dice
    // give -1, and the Deficit column gives kRecordFieldCount, so both give nothing.
    const int field = column - DiceColumn() - 1;
    if (field < 0 || field >= static_cast<int>(kRecordFieldCount)) return std::nullopt;
    return static_cast<std::size_t>(field);
}

std::optional<ColumnRole> SectorModel::EditableRole(int column) const {
    if (column < 0 || column >= SourceColumnCount()) return std::nullopt;
    // A line file's columns are its world's members in a fixed order, so the role follows from the
    // position alone.
    if (!table_.IsTable()) return kLineRoles[static_cast<std::size_t>(column)];
    for (const ColumnRole role : {ColumnRole::Profile, ColumnRole::Codes, ColumnRole::Starports}) {
        // A table asks its reader which column holds each role. Name is not in the list, so a name
        // column is never editable.
        if (table_.reader->ColumnOf(role) == static_cast<std::size_t>(column)) return role;
    }
    return std::nullopt;
}

QString SectorModel::SourceCellText(int row, int column) const {
    const InputRow& input = table_.rows[static_cast<std::size_t>(row)];
    const auto at = static_cast<std::size_t>(column);
    if (table_.IsTable()) {
        const auto& cells = CellsOf(input);
        // A row with fewer cells than the table has columns shows its missing cells as empty.
        return at < cells.size() ? FromUtf8(cells[at]) : QString();
    }
    if (const InputWorld* world = input.World()) return FromUtf8(kWorldMembers[at].text(*world));
    // A bad line cannot be split into members: it is shown whole in the first column.
    return at == 0 && !input.Problem()->cells.empty() ? FromUtf8(input.Problem()->cells.front()) : QString();
}

void SectorModel::SetSourceCell(int row, int column, const QString& text) {
    const auto at = static_cast<std::size_t>(row);
    const InputRow& input = table_.rows[at];
    const std::string value = text.toStdString();
    // In a table the changed row is read again as the reader reads any row, so the same checks and
    // notes apply to it.
    if (table_.IsTable()) {
        std::vector<std::string> cells = CellsOf(input);
        // A short row is padded with empty cells so the edited column exists.
        if (cells.size() <= static_cast<std::size_t>(column)) cells.resize(static_cast<std::size_t>(column) + 1);
        cells[static_cast<std::size_t>(column)] = value;
        auto read = table_.reader->ReadCells(input.number, std::move(cells));
        // If the reader returns nothing, the edit is not applied and the row stays as it was.
        if (read) ReplaceRow(row, std::move(*read));
        return;
    }
    const auto role = EditableRole(column);
    // A line file's bad line has no members, and only columns with a role can be changed.
    if (!role || !input.World()) return;
    ReplaceRow(row, InputRow{input.number, WithMember(*input.World(), *role, value)});
}

void SectorModel::ReplaceRow(int row, InputRow replacement) {
    const auto at = static_cast<std::size_t>(row);
    // The current outcome is kept as the one before this edit. A row with no outcome loses any
    // earlier entry, so old marks do not stay on it.
    auto& outcome = economies_.outcomes[at];
    if (outcome) {
        before_[row] = *outcome;
    } else {
        before_.erase(row);
    }
    table_.rows[at] = std::move(replacement);
    exact_[at].reset();
    // Any count in flight for the old row becomes stale.
    ++generation_;
    if (const InputWorld* world = table_.rows[at].World()) {
        // Rolling with the table's seed keeps the dice of the other rows unchanged, so only this
        // row's figures move.
        outcome = RollOneWorld(*world, economies_.seed);
    } else {
        // A row that now reads as a problem has no economy.
        outcome.reset();
    }
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    // The row's heading shows a warning or note icon and tooltip that may have changed with the
    // row.
    emit headerDataChanged(Qt::Vertical, row, row);
    emit RowChanged(row);
    emit ExactCellsStale();
}

bool SectorModel::HasChanged(int row, std::size_t field) const {
    const auto found = before_.find(row);
    const auto& outcome = economies_.outcomes[static_cast<std::size_t>(row)];
    // A mark needs both the economy before the edit and the one after; a row that became a problem
    // shows no marks.
    if (found == before_.end() || !outcome) return false;
    const RecordField& shown = kRecordFields[field];
    // Numbers are compared exactly, with no tolerance; other fields are compared by the text they
    // show.
    if (shown.IsNumber()) return found->second.record.*shown.number != outcome->record.*shown.number;
    return FieldText(shown, found->second.record) != FieldText(shown, outcome->record);
}

std::vector<SectorModel::FigureChange> SectorModel::ChangesOf(int row) const {
    std::vector<FigureChange> changes;
    const auto found = before_.find(row);
    const auto& outcome = economies_.outcomes[static_cast<std::size_t>(row)];
    if (found == before_.end() || !outcome) return changes;
    for (std::size_t field = 0; field < kRecordFieldCount; ++field) {
        const RecordField& shown = kRecordFields[field];
        // Only numeric fields have a before, an after and a difference to list.
        if (!shown.IsNumber() || !HasChanged(row, field)) continue;
        changes.push_back({field, found->second.record.*shown.number, outcome->record.*shown.number});
    }
    return changes;
}

QString SectorModel::ChangesText(int row) const {
    QStringList changes;
    for (const auto& change : ChangesOf(row)) {
        const NumberForm form = ReportFormOf(kRecordFields[change.field].number);
        // Each change reads as heading, before, arrow, after, then the signed difference in
        // brackets, all in the field's report form; the parts are joined with "; ".
        changes << QStringLiteral("%1 %2 → %3 (%4)")
                       .arg(QtText(FieldHeading(change.field)), QtText(FormatInForm(change.before, form, separators_)),
                            QtText(FormatInForm(change.after, form, separators_)),
                            QtText(FormatChange(change.after - change.before, form, separators_)));
    }
    return changes.isEmpty() ? QString()
                             : QStringLiteral("The last edit changed: ") + changes.join(QStringLiteral("; "));
}

QString SectorModel::PlaceOf(int row) const {
    const std::uint64_t number = table_.rows[static_cast<std::size_t>(row)].number;
    // A table counts rows and a line file counts lines, and the number is the one the file gave,
    // not the model's index.
    return (table_.IsTable() ? QStringLiteral("row %1") : QStringLiteral("line %1")).arg(number);
}

QString SectorModel::ChangeToolTip(int row, std::size_t field) const {
    const RecordField& shown = kRecordFields[field];
    // Called only when HasChanged is true, which needs an entry here and an outcome now, so
    // neither lookup below can miss.
    const RunOutcome& before = before_.at(row);
    if (!shown.IsNumber())
        return QStringLiteral("Before the edit: %1").arg(FromUtf8(std::string(FieldText(shown, before.record))));
    const double was = before.record.*shown.number;
    const double now = economies_.outcomes[static_cast<std::size_t>(row)]->record.*shown.number;
    const NumberForm form = ReportFormOf(shown.number);
    return QStringLiteral("Before the edit: %1 (change %2)")
        .arg(FromUtf8(FormatInForm(was, form, separators_)), FromUtf8(FormatChange(now - was, form, separators_)));
}

int SectorModel::rowCount(const QModelIndex& parent) const {
    // The model is flat: no item has children.
    return parent.isValid() ? 0 : static_cast<int>(table_.rows.size());
}

int SectorModel::columnCount(const QModelIndex& parent) const {
    if (parent.isValid() || !HasTable()) return 0;
    // With 4 file columns and N record fields this is 4 + 1 + N, plus 2 while the exact columns
    // are shown; with no table, no columns at all.
    return SourceColumnCount() + 1 + static_cast<int>(kRecordFieldCount) + (exactShown_ ? 2 : 0);
}

QString SectorModel::CellText(int row, int column) const {
    if (column < SourceColumnCount()) return SourceCellText(row, column);
    const auto& outcome = economies_.outcomes[static_cast<std::size_t>(row)];
    // A row without an economy leaves every economy column blank.
    if (!outcome) return {};
    if (column == DiceColumn()) return DiceText(outcome->dice);
    const RecordField& field = kRecordFields[*FieldOfColumn(column)];
    if (!field.IsNumber()) return FromUtf8(std::string(FieldText(field, outcome->record)));
    return FromUtf8(FormatInForm(outcome->record.*field.number, ReportFormOf(field.number), separators_));
}

QVariant SectorModel::SortKey(int row, int column) const {
    const auto field = FieldOfColumn(column);
    const auto& outcome = economies_.outcomes[static_cast<std::size_t>(row)];
    // Numbers sort by value, so 9 comes before 10; everything else, the dice included, sorts by
    // its text.
    if (field && outcome && kRecordFields[*field].IsNumber()) return outcome->record.*kRecordFields[*field].number;
    return CellText(row, column);
}

QVariant SectorModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const int row = index.row();
    const int column = index.column();
    // A valid index reaches the exact columns only while they are shown, because columnCount
    // counts them only then.
    if (column >= DeficitColumn()) return ExactData(row, column, role);
    const InputRow& input = table_.rows[static_cast<std::size_t>(row)];
    const auto field = FieldOfColumn(column);
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return CellText(row, column);
        case Qt::ToolTipRole:
            // A problem hides everything else; after it come the change from the last edit, then
            // notes about the cell.
            if (const InputProblem* problem = input.Problem()) return ProblemText(*problem);
            if (field && HasChanged(row, *field)) return ChangeToolTip(row, *field);
            return NoteOfCell(row, column);
        case Qt::BackgroundRole:
            // A bad row is tinted red as a whole; a changed figure is tinted yellow on its own.
            if (input.Problem()) return QColor(255, 222, 222);
            if (field && HasChanged(row, *field)) return QColor(255, 240, 170);
            return {};
        case Qt::ForegroundRole:
            // Dark text on the marked rows and cells, whatever the theme.
            if (input.Problem() || (field && HasChanged(row, *field))) return QColor(Qt::black);
            return {};
        case Qt::TextAlignmentRole:
            // Numbers are right-aligned so their digits line up in a column.
            if (field && kRecordFields[*field].IsNumber()) return QVariant(Qt::AlignRight | Qt::AlignVCenter);
            return {};
        case SortRole:
            return SortKey(row, column);
        case ProblemRole:
            return input.Problem() ? ProblemText(*input.Problem()) : NotesText(input);
        default:
            return {};
    }
}

// A row's notes, each as a note, one per line.
QString SectorModel::NotesText(const InputRow& input) {
    QStringList notes;
    // Every note of the row, each on its own line with the same prefix.
    for (const InputProblem& note : input.notes) notes << QStringLiteral("Note: ") + ProblemText(note);
    return notes.join(QLatin1Char('\n'));
}

// The notes about one cell: those that name its column.
QString SectorModel::NoteOfCell(int row, int column) const {
    const InputRow& input = table_.rows[static_cast<std::size_t>(row)];
    // The economy's columns come from no column of the file, so no note names them.
    if (input.notes.empty() || column >= SourceColumnCount()) return {};
    const std::string& header = table_.columns[static_cast<std::size_t>(column)];
    QStringList notes;
    for (const InputProblem& note : input.notes) {
        // A note belongs to a cell when the column it names matches the heading of that cell's
        // column exactly.
        if (note.column == header) notes << QStringLiteral("Note: ") + ProblemText(note);
    }
    return notes.join(QLatin1Char('\n'));
}

QVariant SectorModel::headerData(int section, Qt::Orientation orientation, int role) const {
    return orientation == Qt::Vertical ? RowHeadingData(section, role) : HeadingData(section, role);
}

QVariant SectorModel::RowHeadingData(int row, int role) const {
    // The file's own row or line number is shown, not the model's index.
    if (row < 0 || row >= rowCount()) return {};
    const InputRow& input = table_.rows[static_cast<std::size_t>(row)];
    switch (role) {
        case Qt::DisplayRole:
            return QString::number(input.number);
        case Qt::DecorationRole:
            if (input.Problem()) return QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
            // A note is no error: it says what was read otherwise than written.
            if (!input.notes.empty()) return QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation);
            return {};
        case Qt::ToolTipRole:
            if (input.Problem()) return ProblemText(*input.Problem());
            if (!input.notes.empty()) return NotesText(input);
            return table_.IsTable() ? QStringLiteral("Row %1 of the file").arg(input.number)
                                    : QStringLiteral("Line %1 of the file").arg(input.number);
        default:
            return {};
    }
}

// A table's own columns keep the referee's headings; a line file's and the
// economy's are put in words, their keys (what saved files call them) in the tooltip.
QVariant SectorModel::HeadingData(int column, int role) const {
    if (column < 0 || column >= columnCount()) return {};
    // The exact columns have their own headings and keys.
    if (column >= DeficitColumn()) return ExactHeadingData(column, role);
    const auto field = FieldOfColumn(column);
    QString key;
    if (column < SourceColumnCount()) {
        // The file's columns are keyed by their headings as read; the economy's by the record
        // field's key, or the dice's.
        key = FromUtf8(table_.columns[static_cast<std::size_t>(column)]);
    } else {
        key = QtText(field ? kRecordFields[*field].key : kDiceKey);
    }
    switch (role) {
        case Qt::DisplayRole:
            if (column < SourceColumnCount()) {
                // A line file has no heading line, so its members are named in words.
                return table_.IsTable() ? key : QtText(MemberHeading(static_cast<std::size_t>(column)));
            }
            return QtText(field ? FieldHeading(*field) : kDiceHeading);
        case KeyRole:
            return key;
        case Qt::ToolTipRole:
            if (EditableRole(column)) return QStringLiteral("From the file; press F2 to change it and roll again");
            if (column < SourceColumnCount()) return QStringLiteral("From the file");
            if (column == DiceColumn())
                return QStringLiteral("The seven dice of the world's economy; saved as %1").arg(key);
            // Any column not answered above is a record field, so the field is always present
            // here.
            return QStringLiteral("The economy's %1; saved as %2").arg(QtText(FieldHeading(*field)).toLower(), key);
        default:
            return {};
    }
}

QVariant SectorModel::ExactData(int row, int column, int role) const {
    const InputRow& input = table_.rows[static_cast<std::size_t>(row)];
    const auto& counted = exact_[static_cast<std::size_t>(row)];
    const bool deficit = column == DeficitColumn();
    switch (role) {
        case Qt::DisplayRole:
            // A row without a world has nothing to count and stays blank.
            if (!input.World()) return QString();
            if (!counted) return QStringLiteral("…");
            return deficit ? QtText(FormatPercent(counted->deficitOutcomes, counted->outcomes, separators_))
                           : QtText(FormatPercent(counted->productBelow, counted->outcomes, separators_));
        case SortRole:
            // Rows still to be counted sort after every counted one.
            if (!counted) return 2.0;
            // The same counts as shown, as a number, so the column sorts by value and not by its
            // text.
            return deficit ? Probability(counted->deficitOutcomes, counted->outcomes)
                           : Probability(counted->productBelow, counted->outcomes);
        case Qt::ToolTipRole: {
            if (!input.World()) return {};
            if (!counted) return QStringLiteral("Being counted over every outcome of the world's dice");
            const QString outcomes = QtText(FormatCount(counted->outcomes, separators_));
            if (deficit) {
                return QStringLiteral("A Deficit in %1 of the world's %2 outcomes")
                    .arg(QtText(FormatCount(counted->deficitOutcomes, separators_)), outcomes);
            }
            // The outcomes not below and not equal are above: with 36 outcomes, 20 below and 4
            // equal, 12 are above.
            const FigureStanding standing{.value = 0,
                                          .below = counted->productBelow,
                                          .exactly = counted->productExactly,
                                          .above = counted->outcomes - counted->productBelow - counted->productExactly};
            return QStringLiteral("The rolled final product is higher than in %1 of the world's %2 outcomes; %3")
                .arg(QtText(FormatCount(counted->productBelow, separators_)), outcomes,
                     QtText(StandingText(standing, separators_)));
        }
        case Qt::TextAlignmentRole:
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        default:
            return {};
    }
}

QVariant SectorModel::ExactHeadingData(int column, int role) const {
    const bool deficit = column == DeficitColumn();
    switch (role) {
        case Qt::DisplayRole:
            return deficit ? QStringLiteral("P(Deficit)") : QStringLiteral("Final GWP percentile");
        case KeyRole:
            // These keys name the exact columns in saved files, as the record fields' keys do.
            return deficit ? QStringLiteral("deficitProbability") : QStringLiteral("finalGrossWorldProductPercentile");
        case Qt::ToolTipRole:
            return deficit ? QStringLiteral("The chance of a Deficit, exact over every outcome of the world's dice")
                           : QStringLiteral(
                                 "The share of the world's outcomes whose final gross world product is "
                                 "below the rolled one, exact over every outcome of its dice");
        default:
            return {};
    }
}

int SectorModel::NameColumn() const {
    if (!table_.IsTable()) return 0;  // a line file's first member is the name
    // A table with no name column keeps its first column in view.
    const auto name = table_.reader->ColumnOf(ColumnRole::Name);
    return name ? static_cast<int>(*name) : 0;
}

Qt::ItemFlags SectorModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (!index.isValid()) return flags;
    const InputRow& input = table_.rows[static_cast<std::size_t>(index.row())];
    // A bad line of a line file has no members to change; a bad table row can be put right.
    if (EditableRole(index.column()) && (table_.IsTable() || input.World())) flags |= Qt::ItemIsEditable;
    return flags;
}

bool SectorModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Only edits of editable cells are taken, so setData follows the same rule as flags.
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
    const QString before = SourceCellText(index.row(), index.column());
    const QString after = value.toString();
    // An edit that changes nothing returns false and leaves no step on the undo stack.
    if (before == after) return false;
    auto command = std::make_unique<EditCellCommand>(*this, index.row(), index.column(), before, after);
    if (undo_ != nullptr) {
        // QUndoStack::push calls the command's redo, so the edit is applied as it is pushed.
        undo_->push(command.release());  // the stack owns it, and runs it
    } else {
        // With no stack the edit is applied once and the command is then destroyed, so it cannot
        // be undone.
        command->redo();
    }
    return true;
}

}  // namespace kolvane
