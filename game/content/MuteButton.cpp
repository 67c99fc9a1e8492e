/*
 * Flips the world's mute setting on a press, then reads it back to choose the icon, so the picture
 * follows what GameSounds reports and no second copy is kept here.
 */
#include "game/content/MuteButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/world/World.h"
#include "game/content/GameSounds.h"

void MuteButton::OnStart() {
    ShowState();
    if (auto* button = GetComponent<engine::Button>())
        button->onClick.Subscribe([this] {
            GameSounds::SetMuted(world(), !GameSounds::Muted(world()));
            ShowState();
        });
}

void MuteButton::ShowState() {
    if (auto* image = GetComponent<engine::Image>())
        image->sprite = GameSounds::Muted(world()) ? "Icon/SoundOff" : "Icon/SoundOn";
}
