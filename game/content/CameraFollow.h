#pragma once

#include "engine/core/Component.h"

// Keeps the camera behind and above the leader, looking a little ahead of it, and follows it smoothly
// along the track's bends.
class CameraFollow : public engine::Component {
public:
    float back = 14;
    float height = 12;
    float lookAhead = 10;
    // How quickly the camera closes on where it should be, per second.
    float sharpness = 4;

    void OnUpdate() override;
    void StoredFields(engine::FieldVisitor& v) override;

private:
    bool placed_ = false;
};
