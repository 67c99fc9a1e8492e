#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

// Sounds made by code: short, soft (peaks well below full scale) and faded in and out so they start
// and stop without clicks. The seed picks a variant (timbre, detune, noise), so repeats do not drone;
// the same arguments always give the same samples. Bad arguments throw std::invalid_argument naming
// the argument.
namespace ClipSynth {

// A plucked string whose pitch falls fast from `frequency` (Hz) by the fraction `drop` (0..1), the bow's
// twang.
AudioClip Pluck(float frequency, float drop, float seconds, uint32_t seed);
// A dull low thud with a little noise, an arrow's hit.
AudioClip Thud(float seconds, uint32_t seed);
// The notes (Hz) one after another, each ringing `noteSeconds`, the win jingle.
AudioClip Arpeggio(const std::vector<float>& notes, float noteSeconds, uint32_t seed = 0);
// Soft background music that loops without a seam: four bars of a gentle major progression (a warm pad,
// a plucked arpeggio on the beats and a round bass) at the given tempo. Every note that rings past the
// end carries on at the start, so the loop's end leads into its beginning. A looping clip.
AudioClip MusicLoop(float beatsPerMinute, uint32_t seed = 0);

}  // namespace ClipSynth

}  // namespace engine
