#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/flow/EventNames.h"

// The boot object: survives every scene load, starts the outside services, opens the game scene and
// makes the analytics reports. Empty Instance means the game scene runs without it: no reports.
class SDKInitializer : public engine::Component {
public:
    static constexpr const char* GAME_SCENE = "SampleScene";
    static engine::Ref<SDKInitializer> Instance;

    // The progression report of a level's start or end ("Start", "Complete" or "Fail" with the level
    // number as its label).
    void TrackEventNames(EventNames name, int level);

    void OnCreate() override;
    void OnStart() override;
};
