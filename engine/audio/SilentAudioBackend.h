#pragma once

#include <map>

#include "engine/audio/AudioBackend.h"

namespace engine {

// Plays nothing but keeps time: a voice plays for its clip's length of updates, for tests and for
// machines without a sound device.
class SilentAudioBackend : public AudioBackend {
public:
    int Play(const AudioClip& clip, float volume) override;
    bool IsPlaying(int voice) const override;
    void Stop(int voice) override;
    void Update(float unscaledDeltaTime) override;
    void SetMasterVolume(float volume) override { masterVolume_ = volume; }

    float masterVolume() const { return masterVolume_; }

    int VoiceCount() const { return static_cast<int>(remaining_.size()); }

private:
    std::map<int, float> remaining_;  // seconds left per playing voice; a looping one never runs out
    int nextVoice_ = 1;
    float masterVolume_ = 1;
};

}  // namespace engine
