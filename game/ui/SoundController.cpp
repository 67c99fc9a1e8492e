#include "game/ui/SoundController.h"

#include "engine/core/Random.h"

engine::Ref<SoundController> SoundController::Instance;

void SoundController::OnCreate() {
    Instance = this;
}

void SoundController::Play(engine::AudioSource* source, const Clips& clips) {
    if (!source || source->isPlaying() || clips.empty()) return;
    source->clip = clips[engine::Random::Range(0, static_cast<int>(clips.size()))];
    source->Play();
}

void SoundController::PlayArrowSound() {
    Play(ArrowSoundsSource.Get(), ArrowSounds);
}

void SoundController::PlayArrowHit() {
    Play(ArrowHitSource.Get(), ArrowHit);
}

void SoundController::PlayWinSound() {
    Play(WinHitSource.Get(), WinSound);
}
