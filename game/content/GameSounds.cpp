/*
 * Synthesises the cue clips and the music and plays them through the world's audio. The static
 * entry goes to the active component if there is one, which picks a variant and remembers a voice
 * for each cue; otherwise it plays the first variant directly. The component also starts the
 * music, and when the game stops it ends the music and may add the loss cue. The mute choice is
 * kept in the settings and applied again at start.
 */
#include "game/content/GameSounds.h"

#include <memory>
#include <vector>

#include "engine/audio/ClipSynth.h"
#include "engine/core/GameObject.h"
#include "engine/world/World.h"
#include "game/flow/GameManager.h"
#include "game/ui/UIController.h"

namespace ClipSynth = engine::ClipSynth;
using Cue = GameSounds::Cue;

namespace {

constexpr int VARIANTS = 3;

struct CueSound {
    std::vector<engine::AudioClip> variants;
    float volume;
};

CueSound Make(float volume, engine::AudioClip (*make)(uint32_t)) {
    CueSound sound{{}, volume};
    for (uint32_t seed = 1; seed <= VARIANTS; ++seed) sound.variants.push_back(make(seed));
    return sound;
}

// Made once, on first use, and kept: a voice plays from its clip for as long as it sounds.
const CueSound& SoundOf(Cue cue) {
    static const std::map<Cue, CueSound> SOUNDS = {
        {Cue::GateHelps, Make(0.5f,
                              [](uint32_t seed) {
                                  // Seeds 1 to 3 give bases of 770, 880 and 990, each paired with
                                  // a note half as high again.
                                  float base = 660 + 110 * static_cast<float>(seed);
                                  return ClipSynth::Arpeggio({base, base * 1.5f}, 0.08f, seed);
                              })},
        {Cue::GateHinders, Make(0.5f,
                                [](uint32_t seed) {
                                    return ClipSynth::Pluck(200 + 15 * static_cast<float>(seed), 0.6f, 0.4f,
                                                            seed);
                                })},
        {Cue::ArcherLost, Make(0.3f,
                               [](uint32_t seed) {
                                   return ClipSynth::Pluck(560 + 40 * static_cast<float>(seed), 0.75f, 0.16f,
                                                           seed);
                               })},
        {Cue::Lost, Make(0.6f,
                         [](uint32_t seed) {
                             return ClipSynth::Arpeggio({392, 370, 311.1f, 261.6f}, 0.22f, seed);
                         })},
        {Cue::Button, Make(0.4f, [](uint32_t seed) { return ClipSynth::Pluck(1200, 0.1f, 0.06f, seed); })},
    };
    // `at` throws for a cue that has no entry, so a new Cue value needs one in the table above.
    return SOUNDS.at(cue);
}

const std::shared_ptr<const engine::AudioClip>& Music() {
    // The static pointer keeps the loop alive, so a later component reuses it instead of
    // synthesising it again.
    static const auto MUSIC = std::make_shared<const engine::AudioClip>(ClipSynth::MusicLoop(96));
    return MUSIC;
}

}  // namespace

void GameSounds::Play(engine::World& world, Cue cue) {
    if (auto* sounds = world.FindFirstActive<GameSounds>()) return sounds->PlayCue(cue);
    // No voice is remembered on this path, so a repeated cue is not held back as it is in PlayCue.
    const CueSound& sound = SoundOf(cue);
    world.audio().Play(sound.variants.front(), sound.volume);
}

void GameSounds::PlayCue(Cue cue) {
    // A cue not played before gets voice 0 from the map, and the test below counts on 0 not naming
    // a voice that is sounding.
    int& voice = voices_[cue];
    if (world().audio().IsPlaying(voice)) return;
    const CueSound& sound = SoundOf(cue);
    // The cast drops the fraction, so 2.7 picks variant 2; the min keeps a draw of exactly 3
    // inside the list.
    int pick = std::min(VARIANTS - 1, static_cast<int>(random_.Range(0, VARIANTS)));
    voice = world().audio().Play(sound.variants[static_cast<size_t>(pick)], sound.volume);
}

bool GameSounds::Muted(engine::World& world) {
    return world.settings().GetInt(MUTED, 0) == 1;
}

void GameSounds::SetMuted(engine::World& world, bool muted) {
    world.audio().SetMuted(muted);
    world.settings().SetInt(MUTED, muted ? 1 : 0);
    world.settings().Save();
}

void GameSounds::OnStart() {
    world().audio().SetMuted(Muted(world()));
    auto& music = gameObject().AddComponent<engine::AudioSource>();
    music.clip = Music();
    music.volume = musicVolume;
    music.Play();
    music_ = &music;
}

void GameSounds::OnUpdate() {
    GameManager* game = GameManager::Instance(world()).Get();
    if (ended_ || !game || !game->gameStopped) return;
    ended_ = true;
    // The end's own sound (the win jingle, or the loss's phrase) plays alone.
    if (music_) music_->Stop();
    UIController* ui = UIController::Instance(world()).Get();
    // Any end without the win panel counts as a loss, also when there is no UI. The panel has to
    // be open by the first update that sees the stop, because `ended_` rules out a second look.
    if (!ui || ui->OpenPanel() != "win") PlayCue(Cue::Lost);
}
