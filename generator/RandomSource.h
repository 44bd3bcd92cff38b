#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace kolvane {

// Uniform reals r with 0 <= r < 1, from which every die is drawn.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    // Called once at the start of every generation run, before its first draw.
    virtual void Reseed() = 0;
    virtual double Next() = 0;
};

// A small, fast generator (xoshiro256**) that yields r in [0, 1) from the top
// 53 bits of each output, so r can never round up to 1.0.
class Xoshiro256 {
public:
    explicit Xoshiro256(std::uint64_t seed = 0) { Seed(seed); }
    void Seed(std::uint64_t seed);
    std::uint64_t NextBits();
    double NextUnit() { return static_cast<double>(NextBits() >> 11) * 0x1.0p-53; }

private:
    std::array<std::uint64_t, 4> state_{};
};

// The program's source: every run gets a fresh seed from the clock, mixed
// with entropy from std::random_device taken once at start-up (so two runs in
// the same clock tick still differ).
class ClockRandomSource final : public RandomSource {
public:
    ClockRandomSource();
    void Reseed() override;
    double Next() override { return engine_.NextUnit(); }

private:
    std::uint64_t entropy_;
    std::uint64_t runs_ = 0;
    Xoshiro256 engine_;
};

// A reproducible source for batches: one stream from a fixed seed. Reseed
// keeps the stream going, so run n of a batch always sees the same dice.
class SeededRandomSource final : public RandomSource {
public:
    explicit SeededRandomSource(std::uint64_t seed) : engine_(seed) {}
    void Reseed() override {}
    double Next() override { return engine_.NextUnit(); }

private:
    Xoshiro256 engine_;
};

// Dice that depend on nothing but a seed, the identity of the world being
// rolled and which repetition of it this is: each world of a batch gets the
// same dice whatever else the batch holds and in whatever order. The world
// and the repetition are named before a run; Reseed starts their stream.
class KeyedRandomSource final : public RandomSource {
public:
    explicit KeyedRandomSource(std::uint64_t seed) : seed_(seed) {}
    void SelectWorld(std::string_view identity);
    void SelectRepetition(std::uint64_t repetition) { repetition_ = repetition; }
    void Select(std::string_view identity, std::uint64_t repetition) {
        SelectWorld(identity);
        SelectRepetition(repetition);
    }
    void Reseed() override;
    double Next() override { return engine_.NextUnit(); }

private:
    std::uint64_t seed_;
    std::uint64_t identity_ = 0;
    std::uint64_t repetition_ = 0;
    Xoshiro256 engine_;
};

}  // namespace kolvane
