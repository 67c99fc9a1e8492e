#include "engine/core/Random.h"

#include <chrono>
#include <cmath>

namespace engine {

namespace {

// A float in [0, 1] from 2^24 + 1 evenly spaced steps: every step is exact in a float, so both 0 and
// 1 come up and the draws stay uniform.
constexpr uint32_t STEPS = 1u << 24;

}  // namespace

Random::Random()
    : generator_(static_cast<uint32_t>(std::chrono::system_clock::now().time_since_epoch().count())) {}

void Random::Seed(uint32_t seed) {
    generator_.seed(seed);
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(generator_);
}

float Random::Value() {
    uint32_t step = std::uniform_int_distribution<uint32_t>(0, STEPS)(generator_);
    return static_cast<float>(step) / static_cast<float>(STEPS);
}

float Random::Range(float minInclusive, float maxInclusive) {
    // std::lerp is exact at both ends and monotonic, so rounding never leaves the range.
    return std::lerp(minInclusive, maxInclusive, Value());
}

}  // namespace engine
