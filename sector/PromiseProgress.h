#pragma once

#include <QPromise>
#include <QString>

#include <cstdint>
#include <functional>

namespace kolvane {

// How a job's progress callback drives the promise of a job on Qt's thread
// pool: a part of its bar from `from` to `to`, with a text saying what is
// being done, and a stop once the promise is cancelled. Reading, rolling and
// making a sheet all report progress this way.
template <typename Result>
std::function<bool(std::uint64_t, std::uint64_t)> PromiseProgress(QPromise<Result>& promise, int from, int to,
                                                                  const QString& doing) {
    return [&promise, from, to, doing](std::uint64_t done, std::uint64_t total) {
        const double share = total == 0 ? 1.0 : static_cast<double>(done) / static_cast<double>(total);
        promise.setProgressValueAndText(from + static_cast<int>(share * (to - from)), doing);
        return !promise.isCanceled();
    };
}

}  // namespace kolvane
