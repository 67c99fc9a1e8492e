#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

// The bow, hit and win sounds, each on its own source and never on top of itself.
class SoundController : public engine::Component {
public:
    using Clips = std::vector<std::shared_ptr<const engine::AudioClip>>;
    // The world's latest SoundController: a later one replaces it, a scene load keeps it.
    static engine::Ref<SoundController>& Instance(const engine::World& world);

    Clips ArrowSounds;
    Clips ArrowHit;
    Clips WinSound;
    engine::Ref<engine::AudioSource> ArrowSoundsSource;
    engine::Ref<engine::AudioSource> ArrowHitSource;
    engine::Ref<engine::AudioSource> WinHitSource;

    // Each is dropped, not queued, while its source still plays.
    void PlayArrowSound();
    void PlayArrowHit();
    void PlayWinSound();

    void OnCreate() override;

private:
    void Play(engine::AudioSource* source, const Clips& clips);
};
