/*
 * Forwards to a replaceable backend, silent at first so that early calls have somewhere to go.
 */
#include "engine/audio/Audio.h"

#include <stdexcept>

#include "engine/audio/SilentAudioBackend.h"

namespace engine {

Audio::Audio() : backend_(std::make_unique<SilentAudioBackend>()) {}

void Audio::SetBackend(std::unique_ptr<AudioBackend> backend) {
    if (!backend) throw std::invalid_argument("Audio.SetBackend: the backend is null");
    backend_ = std::move(backend);
    // The new backend knows nothing of an earlier SetMuted.
    backend_->SetMasterVolume(muted_ ? 0.0f : 1.0f);
    ++generation_;
}

void Audio::SetMuted(bool muted) {
    muted_ = muted;
    backend_->SetMasterVolume(muted ? 0.0f : 1.0f);
}

}  // namespace engine
