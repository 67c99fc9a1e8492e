#pragma once

#include "engine/core/Component.h"

// The start menu's sound switch: a press turns the game's sound off or on again and shows which it is;
// the choice stays on the device (GameSounds::MUTED). It lies over the start control, so a press on it
// never starts the level.
class MuteButton : public engine::Component {
public:
    void OnStart() override;

private:
    void ShowState();
};
