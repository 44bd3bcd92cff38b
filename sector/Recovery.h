#pragma once

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace kolvane {

// The what-if edits of a table not yet saved, kept in the user's state
// folder so that a kill, a crash or a power cut does not take them: the
// seed they were made with and each edit in order (the model's row and
// column, the text put there), and how the table stood on disk when they
// were made, so that a table changed since can be told.
struct RecoveredEdits {
    struct Edit {
        int row = 0;
        int column = 0;
        QString text;
    };
    QString table;  // its absolute path
    std::uint64_t seed = 0;
    qint64 tableSize = -1;
    QDateTime tableModified;
    QDateTime kept;  // when the edits were written
    std::vector<Edit> edits;

    // The table on disk is no longer the one the edits were made to.
    bool TableChanged() const;
};

// The folder recovery files are kept in: $XDG_STATE_HOME/kolvane/recovery,
// by default ~/.local/state/kolvane/recovery.
QString RecoveryFolder();

// Writes the edits of their table all or nothing, over any earlier ones;
// the reason when they could not be written.
std::optional<QString> KeepRecovery(const RecoveredEdits& edits);
// The edits kept for a table, if any can be read.
std::optional<RecoveredEdits> FindRecovery(const QString& table);
// The table's edits are saved, dropped or gone: their file goes too.
void ForgetRecovery(const QString& table);

}  // namespace kolvane
