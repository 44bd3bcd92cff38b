/*
 * Runs work on the thread pool while the GUI thread waits in a local event loop. Input is excluded
 * for a short quiet spell, and if the work is still running after that, a window-modal progress
 * dialog follows. The work's outcome leaves the worker only through the captured locals, which are
 * read after waitForFinished.
 */
#include "sector/WaitWithProgress.h"

#include "sector/PromiseProgress.h"

#include <QEventLoop>
#include <QFutureWatcher>
#include <QProgressDialog>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>

namespace kolvane {
namespace {

constexpr int kSteps = 1000;
// Work shorter than this shows no dialog at all.
constexpr int kQuietMilliseconds = 400;

}  // namespace

bool WaitWithProgress(QWidget* parent, const QString& doing, const std::function<void(const Progress&)>& work) {
    std::exception_ptr failure;
    bool cancelled = false;
    QFutureWatcher<void> watcher;
    QEventLoop loop;
    QObject::connect(&watcher, &QFutureWatcher<void>::finished, &loop, &QEventLoop::quit);
    // The lambda captures the locals by reference, which is why the function must not return
    // before the work ends.
    watcher.setFuture(QtConcurrent::run([&](QPromise<void>& promise) {
        promise.setProgressRange(0, kSteps);
        try {
            work(PromiseProgress(promise, 0, kSteps, doing));
        } catch (const Cancelled&) {
            cancelled = true;
        } catch (...) {
            failure = std::current_exception();
        }
    }));
    // A moment without input, so nothing is clicked while the work may still
    // be too short to need a dialog.
    QTimer::singleShot(kQuietMilliseconds, &loop, &QEventLoop::quit);
    // Quit either by the timer or by the watcher's finished signal, whichever comes first.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!watcher.isFinished()) {
        QProgressDialog dialog(doing, QStringLiteral("Cancel"), 0, kSteps, parent);
        dialog.setObjectName(QStringLiteral("sheetProgress"));
        dialog.setWindowModality(Qt::WindowModal);
        dialog.setMinimumDuration(0);
        // Without this, the dialog would reset itself on reaching its maximum.
        dialog.setAutoReset(false);
        dialog.setValue(watcher.progressValue());
        QObject::connect(&watcher, &QFutureWatcher<void>::progressValueChanged, &dialog, &QProgressDialog::setValue);
        // Cancel cancels the future, which the work learns through its Progress and answers by
        // throwing Cancelled.
        QObject::connect(&dialog, &QProgressDialog::canceled, &watcher, &QFutureWatcher<void>::cancel);
        // Work that ended during the dialog's setup needs no second wait.
        if (!watcher.isFinished()) loop.exec();
    }
    // Still needed after Cancel, because the worker may run on for a while and writes to the
    // captured locals.
    watcher.waitForFinished();
    // A failure is thrown again even if Cancel was pressed.
    if (failure) std::rethrow_exception(failure);
    return !cancelled;
}

}  // namespace kolvane
