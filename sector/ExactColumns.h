#pragma once

#include <QObject>

namespace kolvane {

class Jobs;
class SectorModel;

// The table's exact columns kept counted: while they are shown, every row
// whose cells are still to be counted (all of them after a new table or a
// new seed, one after an edit) is counted as one of the document's jobs,
// with its progress and Cancel, a newer count replacing an older one.
class ExactColumns final : public QObject {
    Q_OBJECT

public:
    ExactColumns(SectorModel& model, Jobs& jobs, QObject* parent);

    void SetShown(bool shown);

private:
    void Count();

    SectorModel& model_;
    Jobs& jobs_;
};

}  // namespace kolvane
