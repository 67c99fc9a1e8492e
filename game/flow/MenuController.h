#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

// The start menu: keeps the world frozen until the player starts the level.
class MenuController : public engine::Component {
public:
    engine::Ref<engine::GameObject> Joystick;  // hidden until play starts

    // Called by the menu's start control only.
    void TapDownStartPlay();

    void OnCreate() override;
};
