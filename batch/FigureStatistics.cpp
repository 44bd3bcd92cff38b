#include "batch/FigureStatistics.h"

#include <algorithm>
#include <cmath>

namespace kolvane {

void FigureStatistics::Add(double value) {
    if (count_ == 0 || value < minimum_) minimum_ = value;
    if (count_ == 0 || value > maximum_) maximum_ = value;
    ++count_;
    sum_.Add(value);

    if (buffer_.capacity() == 0 && values_.size() < kFewValues) {
        Insert(value);
        return;
    }
    if (buffer_.capacity() == 0) buffer_.reserve(kBufferSize);
    buffer_.push_back(value);
    if (buffer_.size() == kBufferSize) MergeBuffer();
}

void FigureStatistics::Insert(double value) {
    const auto at = std::lower_bound(values_.begin(), values_.end(), value);
    const auto index = static_cast<std::size_t>(at - values_.begin());
    if (at != values_.end() && *at == value) {
        ++occurrences_[index];
        return;
    }
    values_.insert(at, value);
    occurrences_.insert(occurrences_.begin() + static_cast<std::ptrdiff_t>(index), 1);
}

void FigureStatistics::MergeBuffer() {
    if (buffer_.empty()) return;
    std::sort(buffer_.begin(), buffer_.end());

    // Collapse the buffer into distinct values with counts, in place: the
    // counts go to a small side array of the same length at most.
    std::vector<std::uint32_t> bufferCounts;
    bufferCounts.reserve(buffer_.size());
    std::size_t distinct = 0;
    for (const double value : buffer_) {
        if (distinct > 0 && buffer_[distinct - 1] == value) {
            ++bufferCounts[distinct - 1];
        } else {
            buffer_[distinct++] = value;
            bufferCounts.push_back(1);
        }
    }

    // Count the values the arrays do not hold yet, grow them once, and merge
    // from the back so nothing needs a second copy of the arrays.
    std::size_t fresh = 0;
    for (std::size_t i = 0, j = 0; i < distinct;) {
        if (j == values_.size() || buffer_[i] < values_[j]) {
            ++fresh;
            ++i;
        } else if (values_[j] < buffer_[i]) {
            ++j;
        } else {
            ++i;
            ++j;
        }
    }
    std::size_t oldSize = values_.size();
    // Grow by a quarter rather than doubling: the arrays of the busiest
    // figures are the bulk of the memory the statistics take.
    if (oldSize + fresh > values_.capacity()) {
        const std::size_t capacity = oldSize + fresh + (oldSize + fresh) / 4;
        values_.reserve(capacity);
        occurrences_.reserve(capacity);
    }
    values_.resize(oldSize + fresh);
    occurrences_.resize(oldSize + fresh);
    std::size_t write = values_.size();
    std::size_t from = distinct;
    while (from > 0) {
        --write;
        const double incoming = buffer_[from - 1];
        if (oldSize > 0 && values_[oldSize - 1] > incoming) {
            values_[write] = values_[oldSize - 1];
            occurrences_[write] = occurrences_[oldSize - 1];
            --oldSize;
        } else if (oldSize > 0 && values_[oldSize - 1] == incoming) {
            values_[write] = incoming;
            occurrences_[write] = occurrences_[oldSize - 1] + bufferCounts[from - 1];
            --oldSize;
            --from;
        } else {
            values_[write] = incoming;
            occurrences_[write] = bufferCounts[from - 1];
            --from;
        }
    }
    buffer_.clear();
}

void FigureStatistics::Finish() {
    MergeBuffer();
}

double FigureStatistics::ValueAt(std::uint64_t position) const {
    std::uint64_t seen = 0;
    for (std::size_t i = 0; i < values_.size(); ++i) {
        seen += occurrences_[i];
        if (position < seen) return values_[i];
    }
    return maximum_;
}

double FigureStatistics::Median() const {
    const double lower = ValueAt((count_ - 1) / 2);
    if (count_ % 2 == 1) return lower;
    return MiddleOf(lower, ValueAt(count_ / 2));
}

FigureSummary SummaryOf(const FigureStatistics& figure) {
    FigureSummary summary{};
    for (std::size_t i = 0; i < kSummaryStatistics.size(); ++i) summary[i] = kSummaryStatistics[i].of(figure);
    return summary;
}

}  // namespace kolvane
