/*
 * Plays a random clip from the list that belongs to each source.
 */
#include "game/ui/SoundController.h"

#include "engine/world/World.h"

engine::Ref<SoundController>& SoundController::Instance(const engine::World& world) {
    return world.context().Get<engine::Ref<SoundController>>();
}

void SoundController::OnCreate() {
    Instance(world()) = this;
}

void SoundController::Play(engine::AudioSource* source, const Clips& clips) {
    // The empty check must come before the draw, which needs at least one clip to choose from. The
    // draw is used directly as an index, so it relies on an exclusive upper bound.
    if (!source || source->isPlaying() || clips.empty()) return;
    source->clip = clips[world().random().Range(0, static_cast<int>(clips.size()))];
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
