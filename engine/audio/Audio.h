#pragma once

#include <memory>

#include "engine/audio/AudioBackend.h"

namespace engine {

// The world's sound output: a silent backend until the app hands over a real one.
class Audio {
public:
    Audio();

    // Voices of the old backend are dropped with it. A null backend is refused with
    // std::invalid_argument.
    void SetBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() { return *backend_; }

    int Play(const AudioClip& clip, float volume) { return backend_->Play(clip, volume); }
    bool IsPlaying(int voice) const { return voice != 0 && backend_->IsPlaying(voice); }
    void Stop(int voice) { backend_->Stop(voice); }
    void Update(float unscaledDeltaTime) { backend_->Update(unscaledDeltaTime); }

    // Silences every sound, playing or to come, and keeps doing so across SetBackend.
    void SetMuted(bool muted);
    bool muted() const { return muted_; }

    // Changes on every SetBackend, so that voice ids of an old backend are not mistaken for new ones.
    int generation() const { return generation_; }

private:
    std::unique_ptr<AudioBackend> backend_;
    int generation_ = 0;
    bool muted_ = false;
};

}  // namespace engine
