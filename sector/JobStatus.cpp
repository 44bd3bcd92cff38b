#include "sector/JobStatus.h"

#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace kolvane {
namespace {

// A histogram's job shows nothing when it is done within this time.
constexpr int kBriefMilliseconds = 300;
// Work a modal window waits for shows its dialog after this long.
constexpr int kQuietMilliseconds = 400;

}  // namespace

JobStatus::JobStatus(Jobs& jobs, QWidget* parent)
    : QWidget(parent),
      jobs_(jobs),
      bar_(new QProgressBar(this)),
      cancel_(new QPushButton(QStringLiteral("Cancel"), this)) {
    setObjectName(QStringLiteral("jobStatus"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    bar_->setObjectName(QStringLiteral("progress"));
    bar_->setAccessibleName(QStringLiteral("Progress"));
    bar_->setRange(0, Jobs::kSteps);
    cancel_->setObjectName(QStringLiteral("cancelButton"));
    cancel_->setToolTip(QStringLiteral("Stop what is being done (Esc)"));
    layout->addWidget(bar_, 1);
    layout->addWidget(cancel_);
    setVisible(false);
    delay_.setSingleShot(true);
    delay_.setInterval(kBriefMilliseconds);
    connect(&delay_, &QTimer::timeout, this, &JobStatus::Show);
    connect(cancel_, &QPushButton::clicked, &jobs_, &Jobs::CancelAll);
    connect(&jobs_, &Jobs::BusyChanged, this, &JobStatus::BusyChanged);
    connect(&jobs_, &Jobs::ProgressChanged, this, [this](int value, const QString& doing) {
        bar_->setValue(value);
        bar_->setFormat(doing + QStringLiteral(" %p%"));
        // A table's or a sheet's job that starts while a histogram's runs shows at once.
        if (!isVisible() && (jobs_.IsRunning(Jobs::Lane::Table) || jobs_.IsRunning(Jobs::Lane::Sheet))) Show();
    });
}

void JobStatus::BusyChanged(bool busy) {
    if (!busy) {
        delay_.stop();
        setVisible(false);
        return;
    }
    if (jobs_.IsRunning(Jobs::Lane::Table) || jobs_.IsRunning(Jobs::Lane::Sheet)) {
        Show();
    } else {
        delay_.start();
    }
}

void JobStatus::Show() {
    if (jobs_.IsBusy()) setVisible(true);
}

JobStatusDialog::JobStatusDialog(Jobs& jobs, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("jobStatusDialog"));
    setWindowTitle(QStringLiteral("Please Wait"));
    setWindowModality(Qt::WindowModal);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new JobStatus(jobs, this));
    setMinimumWidth(fontMetrics().averageCharWidth() * 50);
    connect(&jobs, &Jobs::BusyChanged, this, [this](bool busy) {
        if (!busy) hide();
    });
    // Work done within the quiet moment shows nothing at all.
    QTimer::singleShot(kQuietMilliseconds, this, [this, &jobs] {
        if (jobs.IsBusy()) show();
    });
}

}  // namespace kolvane
