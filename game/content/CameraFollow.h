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

    void OnUpdate() override;
    void StoredFields(engine::FieldVisitor& v) override;

private:
    bool placed_ = false;
    engine::Vector3 focus_;
};
