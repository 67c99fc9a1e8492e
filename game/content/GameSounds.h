#pragma once

#include <map>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/content/PresentationRandom.h"

namespace engine {
class World;
}

// The game's sounds beyond the bow, the hit and the win: a chime for a gate that helps and a groan for
// one that hinders, a blip for an archer lost, a falling phrase for a lost level, a tick for a button,
// and soft music that loops from the start menu to the end of the level. Whether sound is on is the
// device's setting (MUTED in the world's settings, never in the game's store).
class GameSounds : public engine::Component {
public:
    static constexpr const char* MUTED = "muted";  // 1 when the player has turned the sound off

    enum class Cue { GateHelps, GateHinders, ArcherLost, Lost, Button };

    float musicVolume = 0.35f;

    // Plays a cue straight on the world's audio, not on a source, so that it outlives a scene change (a
    // button that loads the next level still clicks). A cue that still sounds is not started again on top.
    static void Play(engine::World& world, Cue cue);
    static bool Muted(engine::World& world);
    // Applies the choice at once, music included, and keeps it in the settings.
    static void SetMuted(engine::World& world, bool muted);

    void OnStart() override;
    void OnUpdate() override;

private:
    void PlayCue(Cue cue);

    engine::Ref<engine::AudioSource> music_;
    std::map<Cue, int> voices_;
    bool ended_ = false;
    PresentationRandom random_{3};
};
