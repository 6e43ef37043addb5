// Chance: one seeded generator per runtime, plus stand-alone generators.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

/// A general-purpose generator (used for shuffles): Next(n) in [0, n).
class SystemRandom {
public:
    /// Seeded from the runtime's generator (repeatable under a fixed --seed).
    SystemRandom();
    explicit SystemRandom(std::uint64_t seed) : gen_(seed) {}
    /// Uniform integer in [0, maxExclusive); 0 when maxExclusive <= 0.
    int Next(int maxExclusive);
    /// Uniform integer in [minInclusive, maxExclusive).
    int Next(int minInclusive, int maxExclusive);
    /// The generator itself (its state is saved and restored by session replays).
    std::mt19937_64& generator() { return gen_; }

private:
    std::mt19937_64 gen_;
};

/// Static access to the current runtime's generator.
struct Random {
    /// Uniform integer in [min, maxExclusive); returns min when max <= min.
    static int Range(int min, int maxExclusive);
    /// Uniform float in [min, max].
    static float Range(float min, float max);
    /// Uniform float in [0, 1].
    static float value();
    static std::mt19937_64& generator();
};

}  // namespace engine
