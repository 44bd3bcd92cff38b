#pragma once

#include "report/NumberFormat.h"

#include <QString>

#include <string_view>

namespace kolvane {

// The core's UTF-8 text as Qt's.
inline QString QtText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A sum of money in the report's money form ("1,234.5"), for Qt's widgets
// and painters.
inline QString MoneyText(double value, const NumberSeparators& separators) {
    return QtText(FormatMoney(value, separators));
}

}  // namespace kolvane
