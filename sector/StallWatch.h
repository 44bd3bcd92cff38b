#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

namespace kolvane {

// Measures how long the GUI thread's event loop goes without answering: a
// timer that should fire every few milliseconds, and the longest gap seen
// between two of its firings beyond that period. For the speed script.
class StallWatch final : public QObject {
public:
    explicit StallWatch(QObject* parent = nullptr);
    qint64 LongestStallMs() const { return longest_; }

private:
    void Tick();

    static constexpr int kPeriodMs = 5;
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    qint64 longest_ = 0;
};

}  // namespace kolvane
