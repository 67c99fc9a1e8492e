#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

// The testers' panel: shows the level number and steps to the previous or next level at once, through
// the level controller, so the stored level and the random mode behave as after a played level.
class CheatingPanels : public engine::Component {
public:
    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::Button> PrevLevelButton;
    engine::Ref<engine::Button> NextLevelButton;

    // Reads the level once, after the level controller has started.
    int ExecutionOrder() const override { return 1; }
    void OnStart() override;
};
