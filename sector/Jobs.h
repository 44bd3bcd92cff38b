#pragma once

#include "batch/Progress.h"

#include <QFutureWatcher>
#include <QObject>
#include <QString>

#include <array>
#include <exception>
#include <functional>
#include <memory>

namespace kolvane {

// Every long piece of work of a sector window, run off the GUI thread the
// one way: reading and rolling a table, a world's exact histogram and
// where its economy stands, the table's exact columns, a sheet. The
// work reports its progress and is stopped through batch/Progress; what it
// makes is handed to a callback on the GUI thread, unless it was cancelled
// or replaced, in which case nothing of it arrives. A lane runs one job at
// a time: a newer job in a lane cancels the older one. Nothing ever waits
// for a job it no longer needs: a cancelled job ends by itself at its next
// progress report, with only its own copies of what it works on.
class Jobs final : public QObject {
    Q_OBJECT

public:
    enum class Lane { Table, Histogram, Sheet, Standing, ExactColumns };
    static constexpr std::size_t kLanes = 5;
    // The bar's scale: progress in thousandths.
    static constexpr int kSteps = 1000;

    // How a job ended, for its lane's owner.
    struct End {
        bool cancelled = false;
        bool replaced = false;  // cancelled because a newer job took its lane
        QString failure;        // why the work could not be done, in words; empty when it was
    };

    explicit Jobs(QObject* parent = nullptr);
    ~Jobs() override;

    // Runs `work` in `lane`; `deliver` gets its result on the GUI thread.
    // `ended` hears how every job ended, delivered, failed or cancelled.
    // What the work throws becomes the failure: an InputError in the
    // program's words, std::bad_alloc as too little memory.
    template <typename Work, typename Deliver>
    void Run(Lane lane, const QString& doing, Work work, Deliver deliver, std::function<void(const End&)> ended = {}) {
        Start(
            lane, doing,
            [work = std::move(work), deliver = std::move(deliver)](const Progress& progress) mutable -> Delivery {
                auto result = std::make_shared<decltype(work(progress))>(work(progress));
                return [result, deliver]() mutable { deliver(std::move(*result)); };
            },
            std::move(ended));
    }

    // Runs `work` in `lane` and returns once it has ended, for a caller that
    // must have it done before it returns (the print preview's painting).
    // The GUI thread keeps answering meanwhile. Returns false when the work
    // was cancelled; what it throws is thrown again here.
    bool RunAndWait(Lane lane, const QString& doing, const std::function<void(const Progress&)>& work);

    void Cancel(Lane lane);
    void CancelAll();
    bool IsRunning(Lane lane) const;
    bool IsBusy() const;

signals:
    // The job shown: what it does and how far it has got, in thousandths.
    void ProgressChanged(int value, const QString& doing);
    // A job started, or the last one ended.
    void BusyChanged(bool busy);

private:
    using Delivery = std::function<void()>;
    // What a job's thread hands back: how to deliver its result, or what it threw.
    struct Outcome {
        Delivery deliver;
        std::exception_ptr error;
    };
    struct Slot {
        std::unique_ptr<QFutureWatcher<Outcome>> watcher;
        std::function<void(const End&)> ended;
        QString doing;
    };

    void Start(Lane lane, const QString& doing, std::function<Delivery(const Progress&)> work,
               std::function<void(const End&)> ended);
    void Finished(Lane lane);
    // Cancels the slot's job and forgets it; its owner hears that it was
    // replaced, unless the owner is going too.
    void Discard(Slot& slot, bool tellOwner);
    // The lane whose progress the bar shows: the table's, then a sheet's,
    // the exact columns', a histogram's, a standing's.
    bool IsShown(Lane lane) const;
    Slot& SlotOf(Lane lane) { return slots_[static_cast<std::size_t>(lane)]; }
    const Slot& SlotOf(Lane lane) const { return slots_[static_cast<std::size_t>(lane)]; }

    std::array<Slot, kLanes> slots_;
};

}  // namespace kolvane
