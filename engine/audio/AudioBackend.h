#pragma once

#include "engine/audio/AudioClip.h"

namespace engine {

// Where sounds go: a sound device in the app, nothing in tests. Voices are numbered from 1; 0 is no voice.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Starts the clip from its beginning, once or, for a looping clip, until stopped; the clip must
    // outlive the voice.
    virtual int Play(const AudioClip& clip, float volume) = 0;
    virtual bool IsPlaying(int voice) const = 0;
    // Stopping a voice that has ended (or never was) does nothing.
    virtual void Stop(int voice) = 0;
    // Once per frame with the real (unscaled) seconds of the frame.
    virtual void Update(float unscaledDeltaTime) = 0;
    // Scales every voice, playing or to come: 0 silences all, 1 plays them at their own volume.
    virtual void SetMasterVolume(float volume) = 0;
};

}  // namespace engine
