/*
 * Draws uniform numbers: Random's functions share the current runtime's generator, while a
 * SystemRandom advances its own. An empty range returns its lower bound without a draw.
 */
#include "engine/loop/random.h"

#include "engine/loop/runtime.h"

namespace engine {

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // The distribution includes both ends, hence the -1: Range(0, 3) yields 0, 1 or 2.
    std::uniform_int_distribution<int> d(min, maxExclusive - 1);
    return d(Runtime::Current().rng());
}
float Random::Range(float min, float max) {
    if (max <= min) return min;
    std::uniform_real_distribution<float> d(min, max);
    return d(Runtime::Current().rng());
}
float Random::value() { return Range(0.0f, 1.0f); }
std::mt19937_64& Random::generator() { return Runtime::Current().rng(); }

SystemRandom::SystemRandom() {
    Runtime* rt = Runtime::CurrentOrNull();
    // Seeding takes one draw from the runtime's sequence, so constructing a SystemRandom shifts
    // later Random results.
    gen_.seed(rt ? rt->rng()() : 1234567u);
}
int SystemRandom::Next(int maxExclusive) {
    if (maxExclusive <= 0) return 0;
    std::uniform_int_distribution<int> d(0, maxExclusive - 1);
    return d(gen_);
}
int SystemRandom::Next(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(gen_);
}

}  // namespace engine
