#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string_view>

namespace kolvane {

// The order is the order of the check boxes and the order in which the rules
// test the codes.
enum class TradeCode { Ag, As, Ba, De, Fl, Hi, Ic, In, Lo, Na, Ni, Po, Ri, Va, Wa };
inline constexpr std::size_t kTradeCodeCount = 15;
inline constexpr std::array<std::string_view, kTradeCodeCount> kTradeCodeNames = {
    "Ag", "As", "Ba", "De", "Fl", "Hi", "Ic", "In", "Lo", "Na", "Ni", "Po", "Ri", "Va", "Wa"};

// Later classes overwrite earlier ones wherever the rules read the starport.
enum class StarportType { A, B, C, D };
inline constexpr std::size_t kStarportTypeCount = 4;
inline constexpr std::array<std::string_view, kStarportTypeCount> kStarportTypeNames = {"A", "B", "C", "D"};

// A set of independent flags indexed by an enum; any combination is allowed.
template <typename Enum, std::size_t Count>
class FlagSet {
public:
    FlagSet() = default;
    FlagSet(std::initializer_list<Enum> items) {
        for (Enum item : items) Set(item);
    }

    static constexpr std::size_t size() { return Count; }

    bool Has(Enum item) const { return bits_.test(static_cast<std::size_t>(item)); }
    void Set(Enum item, bool on = true) { bits_.set(static_cast<std::size_t>(item), on); }
    bool HasIndex(std::size_t index) const { return index < Count && bits_[index]; }
    void SetIndex(std::size_t index, bool on) { bits_.set(index, on); }
    void Clear() { bits_.reset(); }
    bool Empty() const { return bits_.none(); }
    // The flags as bits, bit i for item i, to walk only the ones set.
    unsigned long Bits() const { return bits_.to_ulong(); }

    friend bool operator==(const FlagSet&, const FlagSet&) = default;

private:
    std::bitset<Count> bits_;
};

using TradeCodeSet = FlagSet<TradeCode, kTradeCodeCount>;
using StarportSet = FlagSet<StarportType, kStarportTypeCount>;

// Exact, case-sensitive name lookups.
std::optional<TradeCode> TradeCodeFromName(std::string_view name);
std::optional<StarportType> StarportTypeFromName(std::string_view name);

}  // namespace kolvane
