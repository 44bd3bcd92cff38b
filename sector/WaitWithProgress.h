#pragma once

#include "batch/Progress.h"

#include <QString>

#include <functional>

class QWidget;

namespace kolvane {

// Runs work off the GUI thread for a caller that needs it done before it
// returns (the print preview's painting): the window keeps answering, with
// input held back for a moment and then a progress dialog with Cancel. The
// work's progress drives the dialog and is told to stop when Cancel is
// pressed. Returns false when the work was cancelled; what the work throws
// is thrown again here.
bool WaitWithProgress(QWidget* parent, const QString& doing, const std::function<void(const Progress&)>& work);

}  // namespace kolvane
