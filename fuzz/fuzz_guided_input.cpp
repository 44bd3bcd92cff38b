// The guided input fed arbitrary event sequences: never a crash, never a
// second run per "New Economy", and a refused event changes nothing.
#include "guided_input/GuidedInput.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view kItemCharacters = "0123456789ABCDEFGHaz";

class CountingSource final : public kolvane::RandomSource {
public:
    CountingSource(int& draws, double value) : draws_(draws), value_(value) {}
    void Reseed() override {}
    double Next() override {
        ++draws_;
        return value_;
    }

private:
    int& draws_;
    double value_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    int draws = 0;
    // The first byte picks the fixed draw, from the bottom to the top of [0, 1).
    const double value = data[0] / 256.0;
    kolvane::GuidedInput input(std::make_unique<CountingSource>(draws, value));
    input.Start();
    int views = 0;
    for (std::size_t i = 1; i + 1 < size; i += 2) {
        const std::uint8_t op = data[i];
        const std::uint8_t arg = data[i + 1];
        const auto viewBefore = input.View();
        const auto stepBefore = input.Step();
        bool accepted = true;
        switch (op % 6) {
            case 0:
                input.NewEconomy();
                views = 0;
                break;
            case 1:
                // Steps 0-8 (two of them out of range) and digits, letters past G, lower case.
                accepted =
                    input.ChooseValue(arg % 9, std::string(1, kItemCharacters[arg / 9 % kItemCharacters.size()]));
                break;
            case 2:
                // Trade codes 0-14, then starports A-D.
                accepted = arg % 19 < 15
                               ? input.TickTradeCode(static_cast<kolvane::TradeCode>(arg % 19), arg & 0x80)
                               : input.TickStarport(static_cast<kolvane::StarportType>(arg % 19 - 15), arg & 0x80);
                break;
            case 3:
                accepted = input.ViewEconomy();
                if (accepted && ++views > 1) std::abort();
                break;
            case 4:
                accepted = input.EditReport(std::string(reinterpret_cast<const char*>(data + i), size - i));
                break;
            default:
                input.Quit();
                break;
        }
        if (!accepted && (input.View() != viewBefore || input.Step() != stepBefore)) std::abort();
    }
    if (draws % 7 != 0) std::abort();
    return 0;
}
