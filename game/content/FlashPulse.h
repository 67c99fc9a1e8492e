#pragma once

#include "engine/core/Component.h"

// Swells and shrinks its object once each time it is shown, over `duration` seconds of game time: a hit's
// flash that pops rather than hangs in the air.
class FlashPulse : public engine::Component {
public:
    float duration = 0.5f;
    float peakScale = 1.0f;

    void OnEnable() override;
    void OnUpdate() override;

private:
    float elapsed_ = 0;
};
