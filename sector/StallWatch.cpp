/*
 * A precise 5 ms timer records how late each firing came beyond its period, keeping the largest
 * delay.
 */
#include "sector/StallWatch.h"

#include <algorithm>

namespace kolvane {

StallWatch::StallWatch(QObject* parent) : QObject(parent) {
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &StallWatch::Tick);
    clock_.start();
    timer_.start(kPeriodMs);
}

void StallWatch::Tick() {
    const qint64 now = clock_.elapsed();
    // For example, firings at 10 and 32 ms give 32 - 10 - 5 = 17 ms.
    longest_ = std::max(longest_, now - last_ - kPeriodMs);
    last_ = now;
}

}  // namespace kolvane
