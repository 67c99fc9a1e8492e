#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

// Plays one clip at a time through the world's audio. A clip plays once (a looping one until stopped), from
// the start, for its length in unscaled time; hiding or destroying the source stops it.
class AudioSource : public Component {
public:
    std::shared_ptr<const AudioClip> clip;
    float volume = 1;  // 0..1

    // Restarts the clip from the beginning, cutting off what this source was playing. Without a clip it
    // logs an error naming the object and plays nothing.
    void Play();
    void Stop();
    bool isPlaying() const;

    void OnDisable() override;

private:
    std::shared_ptr<const AudioClip> playing_;  // held while its voice plays
    int voice_ = 0;
    int generation_ = 0;
};

}  // namespace engine
