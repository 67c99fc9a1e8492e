/*
 * Ties a component to one voice, remembered together with the backend generation that issued it.
 */
#include "engine/audio/AudioSource.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/world/World.h"

namespace engine {

void AudioSource::Play() {
    if (!clip) {
        Log::Error("AudioSource.Play on '" + gameObject().name + "': no clip is set");
        return;
    }
    // Ends the old voice while playing_ still holds its clip.
    Stop();
    Audio& audio = world().audio();
    playing_ = clip;
    voice_ = audio.Play(*playing_, Mathf::Clamp01(volume));
    generation_ = audio.generation();
}

void AudioSource::Stop() {
    Audio& audio = world().audio();
    // After SetBackend the same number may be another source's voice, so a stale id is just
    // forgotten.
    if (voice_ != 0 && generation_ == audio.generation()) audio.Stop(voice_);
    voice_ = 0;
    playing_.reset();
}

bool AudioSource::isPlaying() const {
    Audio& audio = world().audio();
    return voice_ != 0 && generation_ == audio.generation() && audio.IsPlaying(voice_);
}

void AudioSource::OnDisable() {
    Stop();
}

}  // namespace engine
