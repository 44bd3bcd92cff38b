#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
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
    StateTable(StateTable&&) noexcept = default;
    StateTable& operator=(StateTable&&) noexcept = default;

    // Makes room for this many states at once, rather than as they come;
    // for states added without a search, no room to search them in.
    void Reserve(std::size_t states, bool searched = true);
    // Adds count outcomes to the state with these width values; its number.
    std::size_t Add(const double* values, std::uint64_t count);
    // As Add, for states that come in runs of the same values (as a count
    // hands on its states a group at a time): the state added to last is
    // tried before a search.
    std::size_t AddInRun(const double* values, std::uint64_t count);
    // Adds a state known to differ from every other, without a search; a
    // table added to so takes no more Add.
    void AddNew(const double* values, std::uint64_t count);

    std::size_t Width() const { return width_; }
    std::size_t Size() const { return size_; }
    const double* Values(std::size_t state) const { return values_.get() + state * width_; }
    std::uint64_t Count(std::size_t state) const { return counts_[state]; }

private:
    // The search and the copy of a state, for a width known when the
    // program is built (the usual few values) or, as 0, for any width.
    template <std::size_t Width>
    std::size_t AddOfWidth(const double* values, std::uint64_t count);
    template <std::size_t Width>
    std::uint64_t HashOfWidth(const double* values) const;
    template <std::size_t Width>
    bool SameOfWidth(const double* held, const double* values) const;
    template <std::size_t Width>
    void AppendOfWidth(const double* values, std::uint64_t count);
    template <std::size_t Width, typename Each>
    void ForEachValue(Each each) const;

    void Append(const double* values, std::uint64_t count);
    void RoomFor(std::size_t states);
    void Grow();
    void Rehash();

    std::size_t width_;
    // width_ values per state, one state after another, and each state's
    // count, in room for capacity_ states: plain buffers, as a state's few
    // values are written in place and never cleared first.
    std::unique_ptr<double[]> values_;
    std::unique_ptr<std::uint64_t[]> counts_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
    // Open addressing: each slot a state's number plus one, 0 for a free
    // slot, with the low half of the state's hash above it.
    std::vector<std::uint64_t> slots_;
    int shift_ = 64;
    bool searchable_ = true;
    std::size_t last_ = 0;  // the state added to last, when there is one
};

}  // namespace kolvane
