#pragma once

#include <string>
#include <vector>

namespace engine {

// A mono sound: float PCM samples in -1..1 at SAMPLE_RATE.
struct AudioClip {
    static constexpr int SAMPLE_RATE = 44100;

    std::string name;
    std::vector<float> samples;
    // Played over and over until stopped; its end must lead into its start without a click.
    bool loop = false;

    float Length() const { return static_cast<float>(samples.size()) / SAMPLE_RATE; }
};

}  // namespace engine
