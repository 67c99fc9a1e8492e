#pragma once

#include <cstdint>

// One process-wide generator, seeded from the clock at start-up unless Seed is called. Main thread
// only.
namespace engine::Random {

void Seed(uint32_t seed);

// Uniform in [minInclusive, maxExclusive); returns minInclusive when maxExclusive <= minInclusive.
int Range(int minInclusive, int maxExclusive);

// Uniform in [minInclusive, maxInclusive]; both ends can come up.
float Range(float minInclusive, float maxInclusive);

// Uniform in [0, 1], both ends included.
float Value();

}  // namespace engine::Random
