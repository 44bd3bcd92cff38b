#pragma once

#include "sector/Jobs.h"

#include <QDialog>
#include <QTimer>
#include <QWidget>

class QProgressBar;
class QPushButton;

namespace kolvane {

// The one place a sector window shows its long work: a progress bar that
// says what is being done, and Cancel, which stops every job. It appears
// as soon as a table or a sheet is being made, and for a histogram only when
// its rolling takes long enough to be noticed.
class JobStatus final : public QWidget {
    Q_OBJECT

public:
    JobStatus(Jobs& jobs, QWidget* parent);

    QProgressBar& Bar() { return *bar_; }
    QPushButton& CancelButton() { return *cancel_; }

private:
    void BusyChanged(bool busy);
    void Show();

    Jobs& jobs_;
    QProgressBar* bar_;
    QPushButton* cancel_;
    QTimer delay_;
};

// The same progress in a dialog of its own, for work a modal window (the
// print preview) waits for, where the window's own bar cannot be reached.
// It appears when the work outlasts a short moment.
class JobStatusDialog final : public QDialog {
public:
    JobStatusDialog(Jobs& jobs, QWidget* parent);
};

}  // namespace kolvane
