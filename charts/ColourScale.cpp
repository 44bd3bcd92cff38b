#include "charts/ColourScale.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kolvane {
namespace {

// The viridis scale at eleven evenly spaced shares; between them the
// colours are mixed in a straight line, which stays within a shade of it.
constexpr std::array<QRgb, 11> kViridis = {0x440154, 0x482475, 0x414487, 0x355f8d, 0x2a788e, 0x21918c,
                                           0x22a884, 0x44bf70, 0x7ad151, 0xbddf26, 0xfde725};

}  // namespace

QColor ScaleColour(double share) {
    if (!std::isfinite(share)) share = 0;
    const double at = std::clamp(share, 0.0, 1.0) * static_cast<double>(kViridis.size() - 1);
    const auto below = std::min(static_cast<std::size_t>(at), kViridis.size() - 2);
    const double mix = at - static_cast<double>(below);
    const QColor low = QColor::fromRgb(kViridis[below]);
    const QColor high = QColor::fromRgb(kViridis[below + 1]);
    const auto channel = [&](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * mix)); };
    return {channel(low.red(), high.red()), channel(low.green(), high.green()), channel(low.blue(), high.blue())};
}

bool WantsLogScale(const std::vector<double>& values) {
    double lowest = 0;
    double highest = 0;
    bool anyPositive = false;
    for (const double value : values) {
        if (value < 0 || !std::isfinite(value)) return false;
        if (value <= 0) continue;
        lowest = anyPositive ? std::min(lowest, value) : value;
        highest = anyPositive ? std::max(highest, value) : value;
        anyPositive = true;
    }
    return anyPositive && highest > 100 * lowest;
}

QString DecadeLabel(int decade, const NumberSeparators& separators) {
    if (decade >= 0) {
        const double value = std::pow(10.0, decade);
        return QString::fromStdString(FormatCount(static_cast<std::uint64_t>(std::llround(value)), separators));
    }
    // "0.0001", never an exponent: as many zeros after the separator as the decade needs.
    return QStringLiteral("0") + QChar::fromLatin1(separators.decimal) + QString(-decade - 1, QLatin1Char('0')) +
           QLatin1Char('1');
}

}  // namespace kolvane
