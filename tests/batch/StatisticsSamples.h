// Small statistics built from values given by hand, for the tests of the
// statistics and of the writers that print them.
#pragma once

#include "batch/FigureStatistics.h"
#include "generator/EconomyRecord.h"

#include <cstddef>
#include <vector>

namespace kolvane::test {

inline FigureStatistics Of(const std::vector<double>& values) {
    FigureStatistics figure;
    for (const double value : values) figure.Add(value);
    figure.Finish();
    return figure;
}

// Records whose final gross world product and government budget are the
// values given, every other figure 0.
inline std::vector<EconomyRecord> Records(const std::vector<double>& products, const std::vector<double>& budgets) {
    std::vector<EconomyRecord> records(products.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        records[i].FinalGrossWorldProduct = products[i];
        records[i].GovernmentBudget = budgets[i];
    }
    return records;
}

}  // namespace kolvane::test
