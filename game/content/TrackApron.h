#pragma once

#include "engine/core/Component.h"

// A straight stretch of road before the track's start, so that the camera behind the crowd at the start
// (and a phone's taller view) sees road there rather than the sky under it. Only a look: it has no
// collider, and nothing happens on it.
class TrackApron : public engine::Component {
public:
    float length = 60;
    float width = 11.5f;

    void OnUpdate() override;

private:
    bool built_ = false;
};
