#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kolvane {

// The distinct states a count of outcomes has reached after a step: each
// the values of the fields later steps read, kept once with how many
// outcomes reach it. Outcomes that reach the same state are counted together
// from then on, so the work and the memory grow with the distinct states,
// not with the outcomes.
class StateTable {
public:
    // width: how many values a state holds (0: one state for every outcome).
    explicit StateTable(std::size_t width);

    // Makes room for this many states at once, rather than as they come;
    // for states added without a search, no room to search them in.
    void Reserve(std::size_t states, bool searched = true);
    // Adds count outcomes to the state with these width values; its number.
    std::size_t Add(const double* values, std::uint64_t count);
    // Adds a state known to differ from every other, without a search; a
    // table added to so takes no more Add.
    void AddNew(const double* values, std::uint64_t count);

    std::size_t Width() const { return width_; }
    std::size_t Size() const { return counts_.size(); }
    const double* Values(std::size_t state) const { return values_.data() + state * width_; }
    std::uint64_t Count(std::size_t state) const { return counts_[state]; }

private:
    std::uint64_t Hash(const double* values) const;
    void Append(const double* values, std::uint64_t count);
    void Grow();
    void Rehash();

    std::size_t width_;
    std::vector<double> values_;  // width_ values per state, one state after another
    std::vector<std::uint64_t> counts_;
    // Open addressing: each slot a state's number plus one, 0 for a free
    // slot, with the low half of the state's hash above it.
    std::vector<std::uint64_t> slots_;
    int shift_ = 64;
    bool searchable_ = true;
};

}  // namespace kolvane
