#include "sector/Jobs.h"

#include "sheet/ProblemText.h"

#include <QEventLoop>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <array>
#include <new>
#include <stdexcept>

namespace kolvane {
namespace {

// Every lane, in the order the bar prefers to show their progress.
constexpr std::array kAllLanes = {Jobs::Lane::Table, Jobs::Lane::Sheet, Jobs::Lane::ExactColumns, Jobs::Lane::Histogram,
                                  Jobs::Lane::Standing};
static_assert(kAllLanes.size() == Jobs::kLanes);

// Work shorter than this keeps the window's input waiting rather than showing anything.
constexpr int kQuietMilliseconds = 400;

// What a job threw, in the program's words.
QString FailureText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const InputError& problem) {
        return ProblemText(problem.Problem());
    } catch (const std::bad_alloc&) {
        return QStringLiteral("there is not enough memory for it");
    } catch (const std::exception& other) {
        return QString::fromStdString(other.what());
    }
}

}  // namespace

Jobs::Jobs(QObject* parent) : QObject(parent) {}

Jobs::~Jobs() {
    for (Slot& slot : slots_) Discard(slot, false);
}

void Jobs::Start(Lane lane, const QString& doing, std::function<Delivery(const Progress&)> work,
                 std::function<void(const End&)> ended) {
    const bool wasBusy = IsBusy();
    Slot& slot = SlotOf(lane);
    Discard(slot, true);
    slot.ended = std::move(ended);
    slot.doing = doing;
    slot.watcher = std::make_unique<QFutureWatcher<Outcome>>();
    connect(slot.watcher.get(), &QFutureWatcher<Outcome>::finished, this, [this, lane] { Finished(lane); });
    connect(slot.watcher.get(), &QFutureWatcher<Outcome>::progressValueChanged, this, [this, lane](int value) {
        if (IsShown(lane)) emit ProgressChanged(value, SlotOf(lane).doing);
    });
    slot.watcher->setFuture(QtConcurrent::run([work = std::move(work)](QPromise<Outcome>& promise) {
        promise.setProgressRange(0, kSteps);
        const Progress progress = [&promise](std::uint64_t done, std::uint64_t total) {
            const double share = total == 0 ? 1.0 : static_cast<double>(done) / static_cast<double>(total);
            promise.setProgressValue(static_cast<int>(share * kSteps));
            return !promise.isCanceled();
        };
        Outcome outcome;
        try {
            outcome.deliver = work(progress);
        } catch (const Cancelled&) {
            return;  // no result: the job was cancelled
        } catch (...) {
            outcome.error = std::current_exception();
        }
        promise.addResult(std::move(outcome));
    }));
    if (IsShown(lane)) emit ProgressChanged(0, doing);
    if (!wasBusy) emit BusyChanged(true);
}

void Jobs::Finished(Lane lane) {
    Slot& slot = SlotOf(lane);
    if (!slot.watcher) return;
    // The slot is free before anything is delivered: a delivery or the
    // owner may start the lane's next job at once.
    const std::unique_ptr<QFutureWatcher<Outcome>> watcher = std::move(slot.watcher);
    const std::function<void(const End&)> ended = std::move(slot.ended);
    slot = Slot{};
    End end;
    if (watcher->isCanceled() || watcher->future().resultCount() == 0) {
        end.cancelled = true;
    } else {
        const Outcome outcome = watcher->result();
        if (outcome.error) {
            end.failure = FailureText(outcome.error);
        } else if (outcome.deliver) {
            outcome.deliver();
        }
    }
    if (ended) ended(end);
    if (!IsBusy()) emit BusyChanged(false);
}

bool Jobs::RunAndWait(Lane lane, const QString& doing, const std::function<void(const Progress&)>& work) {
    std::exception_ptr failure;
    bool done = false;
    bool cancelled = false;
    QEventLoop loop;
    Start(
        lane, doing,
        [&work, &failure](const Progress& progress) -> Delivery {
            try {
                work(progress);
            } catch (const Cancelled&) {
                throw;
            } catch (...) {
                failure = std::current_exception();
            }
            return [] {};
        },
        [&](const End& end) {
            done = true;
            cancelled = end.cancelled;
            loop.quit();
        });
    // A moment without input, so nothing is clicked while the work may still
    // be too short to need its progress shown; then the window answers again.
    QFuture<Outcome> future = SlotOf(lane).watcher->future();
    QTimer::singleShot(kQuietMilliseconds, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!done) loop.exec();
    // The work runs on this function's own variables: should it have been
    // replaced, it is waited for here, for the moment it takes to stop.
    if (!future.isFinished()) future.waitForFinished();
    if (failure) std::rethrow_exception(failure);
    return !cancelled;
}

void Jobs::Discard(Slot& slot, bool tellOwner) {
    if (!slot.watcher) return;
    slot.watcher->disconnect(this);
    slot.watcher->cancel();
    // The thread ends by itself at its next progress report; the watcher
    // goes now, and with it every delivery.
    const std::function<void(const End&)> ended = std::move(slot.ended);
    slot = Slot{};
    if (tellOwner && ended) ended(End{.cancelled = true, .replaced = true, .failure = {}});
}

void Jobs::Cancel(Lane lane) {
    Slot& slot = SlotOf(lane);
    if (slot.watcher) slot.watcher->cancel();
}

void Jobs::CancelAll() {
    for (const Lane lane : kAllLanes) Cancel(lane);
}

bool Jobs::IsRunning(Lane lane) const {
    return SlotOf(lane).watcher != nullptr;
}

bool Jobs::IsBusy() const {
    return std::ranges::any_of(kAllLanes, [this](Lane lane) { return IsRunning(lane); });
}

bool Jobs::IsShown(Lane lane) const {
    // kAllLanes in the order the bar prefers them.
    for (const Lane before : kAllLanes) {
        if (before == lane) return true;
        if (IsRunning(before)) return false;
    }
    return false;
}

}  // namespace kolvane
