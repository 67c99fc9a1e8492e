/*
 * Counts down the seconds left per voice; a voice plays while it has an entry.
 */
#include "engine/audio/SilentAudioBackend.h"

#include <iterator>
#include <limits>

namespace engine {

int SilentAudioBackend::Play(const AudioClip& clip, float /*volume*/) {
    int voice = nextVoice_++;
    // An empty clip gets a number but no entry, so it never counts as playing.
    if (clip.Length() > 0)
        remaining_[voice] = clip.loop ? std::numeric_limits<float>::infinity() : clip.Length();
    return voice;
}

bool SilentAudioBackend::IsPlaying(int voice) const {
    return remaining_.contains(voice);
}

void SilentAudioBackend::Stop(int voice) {
    remaining_.erase(voice);
}

void SilentAudioBackend::Update(float unscaledDeltaTime) {
    for (auto it = remaining_.begin(); it != remaining_.end();) {
        // Infinity stays infinite here, which keeps loops going.
        it->second -= unscaledDeltaTime;
        it = it->second <= 0 ? remaining_.erase(it) : std::next(it);
    }
}

}  // namespace engine
