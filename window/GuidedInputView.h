#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace kolvane {

inline constexpr int kLabelCount = 14;
inline constexpr int kListCount = 7;
inline constexpr int kCheckBoxCount = 19;  // 15 trade codes, then starports A-D
inline constexpr int kCommandCount = 5;

// Everything the window shows. Controls are addressed by the number in their
// name (Label1 is label(1), Check16 is check(16)), so code reads like the form.
class GuidedInputView {
public:
    struct Box {
        bool enabled = false;
        bool ticked = false;
        friend bool operator==(const Box&, const Box&) = default;
    };
    struct List {
        bool enabled = false;
        std::vector<std::string> items;
        friend bool operator==(const List&, const List&) = default;
    };

    std::string instructions;  // Text1
    std::string reportText;    // Text2
    bool pictureVisible = true;
    bool reportVisible = false;

    bool& label(int number) { return labels_.at(Index(number)); }
    bool label(int number) const { return labels_.at(Index(number)); }
    List& list(int number) { return lists_.at(Index(number)); }
    const List& list(int number) const { return lists_.at(Index(number)); }
    Box& check(int number) { return checks_.at(Index(number)); }
    const Box& check(int number) const { return checks_.at(Index(number)); }
    bool& command(int number) { return commands_.at(Index(number)); }
    bool command(int number) const { return commands_.at(Index(number)); }

    friend bool operator==(const GuidedInputView&, const GuidedInputView&) = default;

private:
    static std::size_t Index(int number) { return static_cast<std::size_t>(number - 1); }

    std::array<bool, kLabelCount> labels_{};
    std::array<List, kListCount> lists_{};
    std::array<Box, kCheckBoxCount> checks_{};
    std::array<bool, kCommandCount> commands_{};
};

}  // namespace kolvane
