#pragma once

#include <cstdint>
#include <random>

// Random numbers for looks and sounds only (confetti, shards, variants). Each user owns one, apart from
// the game's generator, so effects never change what the game draws and a level plays the same with
// or without them.
class PresentationRandom {
public:
    explicit PresentationRandom(uint32_t seed = 1) : engine_(seed) {}

    // Uniform in [min, max].
    float Range(float min, float max) { return std::uniform_real_distribution<float>(min, max)(engine_); }

private:
    std::minstd_rand engine_;
};
