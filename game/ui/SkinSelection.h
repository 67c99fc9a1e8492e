#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

// The start menu's row of skin buttons: button i wears skin i, and only unlocked skins are offered.
class SkinSelection : public engine::Component {
public:
    std::vector<engine::Ref<engine::Button>> SkinButtons;  // by skin number

    // After the skin controller, which must be reachable when the buttons are bound.
    int ExecutionOrder() const override { return 2; }
    void OnStart() override;
};
