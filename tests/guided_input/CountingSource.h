#pragma once

#include "generator/RandomSource.h"

#include <memory>

namespace kolvane::testing {

// A fixed, known stream that counts how the model uses it.
struct SourceUse {
    int reseeds = 0;
    int draws = 0;
};

class CountingSource final : public RandomSource {
public:
    CountingSource(SourceUse& use, double value) : use_(use), value_(value) {}
    void Reseed() override { ++use_.reseeds; }
    double Next() override {
        ++use_.draws;
        return value_;
    }

private:
    SourceUse& use_;
    double value_;
};

inline std::unique_ptr<RandomSource> MakeCountingSource(SourceUse& use, double value = 0.5) {
    return std::make_unique<CountingSource>(use, value);
}

}  // namespace kolvane::testing
