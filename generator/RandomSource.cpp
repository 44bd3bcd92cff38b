/*
 * Implements the xoshiro256** engine and two ways of seeding it. ClockRandomSource mixes entropy
 * taken once with the clock and a run count. KeyedRandomSource derives each stream from its seed,
 * a hash of the world's identity and the repetition, so SelectWorld and SelectRepetition must come
 * before Reseed. SplitMix64 advances its argument and returns a mixed value, which spreads one
 * 64-bit seed over the engine's four words.
 */
#include "generator/RandomSource.h"

#include <chrono>
#include <random>

namespace kolvane {
namespace {

std::uint64_t SplitMix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

constexpr std::uint64_t RotateLeft(std::uint64_t x, int k) {
    // k must be 1-63, because a shift by 64 is undefined; the engine uses 7 and 45.
    return (x << k) | (x >> (64 - k));
}

// A 64-bit hash of text that stays the same on every machine (FNV-1a).
std::uint64_t TextHash(std::string_view text) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

std::uint64_t DeviceEntropy() {
    std::random_device device;
    // One draw shifted up 32 bits and XORed with a second fills the 64-bit word from two 32-bit
    // draws.
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

}  // namespace

void Xoshiro256::Seed(std::uint64_t seed) {
    // The seed is advanced by each call, so each of the four words gets a different output.
    for (auto& word : state_) word = SplitMix64(seed);
}

std::uint64_t Xoshiro256::NextBits() {
    const std::uint64_t result = RotateLeft(state_[1] * 5, 7) * 9;
    const std::uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = RotateLeft(state_[3], 45);
    return result;
}

ClockRandomSource::ClockRandomSource() : entropy_(DeviceEntropy()) {
    Reseed();
}

void ClockRandomSource::Reseed() {
    const auto ticks = std::chrono::system_clock::now().time_since_epoch().count();
    std::uint64_t mix = entropy_ ^ static_cast<std::uint64_t>(ticks);
    // Incrementing runs_ makes two Reseeds within one clock tick still give different seeds.
    engine_.Seed(SplitMix64(mix) ^ ++runs_);
}

void KeyedRandomSource::SelectWorld(std::string_view identity) {
    // Only the hash is kept, and Reseed reads it until the next SelectWorld.
    identity_ = TextHash(identity);
}

void KeyedRandomSource::Reseed() {
    // Each part passes through the mixer in turn, so no two of them can
    // cancel each other out.
    std::uint64_t mix = seed_;
    mix = SplitMix64(mix) ^ identity_;
    mix = SplitMix64(mix) ^ repetition_;
    engine_.Seed(SplitMix64(mix));
}

}  // namespace kolvane
