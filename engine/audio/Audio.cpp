#include "engine/audio/Audio.h"

#include <stdexcept>

#include "engine/audio/SilentAudioBackend.h"

namespace engine {

Audio::Audio() : backend_(std::make_unique<SilentAudioBackend>()) {}

void Audio::SetBackend(std::unique_ptr<AudioBackend> backend) {
    if (!backend) throw std::invalid_argument("Audio.SetBackend: the backend is null");
    backend_ = std::move(backend);
    ++generation_;
}

}  // namespace engine
