#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

// Keeps the camera behind and above the leader, looking a little ahead along the track, and follows it
// smoothly through the bends.
class CameraFollow : public engine::Component {
public:
    float back = 14;
    float height = 12;
    float lookAhead = 10;
    // How quickly the camera closes on where it should be, per second.
    float sharpness = 4;
    // How far the view follows the crowd across the road: 0 keeps it on the centre line, 1 on the leader.
    float lateralFollow = 0.5f;
    // The jolt of a lost level: how long and how far, in seconds and world units.
    float shakeTime = 0.5f;
    float shakeSize = 0.35f;

    void OnUpdate() override;
    void StoredFields(engine::FieldVisitor& v) override;

private:
    engine::Vector3 Shake();

    bool placed_ = false;
    engine::Vector3 rest_;  // where the camera would be without a shake
    float shaken_ = 0;
    engine::Vector3 focus_;
};
