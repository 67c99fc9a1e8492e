#include "engine/core/Random.h"

#include <chrono>
#include <cmath>
#include <random>

namespace engine::Random {

namespace {

std::mt19937& Generator() {
    static std::mt19937 generator(
        static_cast<uint32_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    return generator;
}

// A float in [0, 1] from 2^24 + 1 evenly spaced steps: every step is exact in a float, so both 0 and
// 1 come up and the draws stay uniform.
constexpr uint32_t kSteps = 1u << 24;

}  // namespace

void Seed(uint32_t seed) {
    Generator().seed(seed);
}

int Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(Generator());
}

float Value() {
    uint32_t step = std::uniform_int_distribution<uint32_t>(0, kSteps)(Generator());
    return static_cast<float>(step) / static_cast<float>(kSteps);
}

float Range(float minInclusive, float maxInclusive) {
    // std::lerp is exact at both ends and monotonic, so rounding never leaves the range.
    return std::lerp(minInclusive, maxInclusive, Value());
}

}  // namespace engine::Random
