#pragma once

#include <cstdint>
#include <random>

namespace engine {

// A source of random numbers, seeded from the clock when made unless Seed is called. Each world holds
// one (World::random()). Main thread only.
class Random {
public:
    Random();

    void Seed(uint32_t seed);

    // Uniform in [minInclusive, maxExclusive); returns minInclusive when maxExclusive <= minInclusive.
    int Range(int minInclusive, int maxExclusive);

    // Uniform in [minInclusive, maxInclusive]; both ends can come up.
    float Range(float minInclusive, float maxInclusive);

    // Uniform in [0, 1], both ends included.
    float Value();

private:
    std::mt19937 generator_;
};

}  // namespace engine
