#pragma once

#include <string>
#include <vector>

namespace engine {

// A mono sound: float PCM samples in -1..1 at SampleRate.
struct AudioClip {
    static constexpr int SampleRate = 44100;

    std::string name;
    std::vector<float> samples;
    // Played over and over until stopped; its end must lead into its start without a click.
    bool loop = false;

    float Length() const { return static_cast<float>(samples.size()) / SampleRate; }
};

}  // namespace engine
