#pragma once

#include "engine/core/Component.h"

// The finish at the level's finish point, built once the track is in: a chequered line that follows
// the road's surface (straight or curved, so that no sliver of road shows through it) and an arch over
// the road with a chequered banner.
class FinishLine : public engine::Component {
public:
    float depth = 2.0f;
    int columns = 16;
    int rows = 2;
    float lift = 0.03f;  // above the road's top along its up direction
    float archHeight = 5.5f;

    void OnUpdate() override;

private:
    bool built_ = false;
};
