#pragma once

#include "engine/core/Component.h"

// Low, darker curbs along both sides of the road, so that its edges read at a glance. Only a look: it
// has no collider, and the crowd's lateral bounds keep it on the road anyway.
class TrackCurbs : public engine::Component {
public:
    float width = 0.35f;
    float height = 0.22f;
    float spacing = 1;  // track units between cross-sections

    void OnUpdate() override;

private:
    bool built_ = false;
};
