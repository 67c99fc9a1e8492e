#pragma once

#include "curve/geometry/Curve3D.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Marrowby::Quillon {

// Rides its object along a curve at a steady speed, facing along the path with its up on the frame's
// reference. On an open path it stops at the end while the distance keeps growing.
class CurveFollower : public engine::Component {
public:
    engine::Ref<Curve3D> curve;
    float distanceAlongCurve = 0;
    float speed = 1;  // path length per second

    void OnUpdate() override;
    void StoredFields(engine::FieldVisitor& v) override;
};

}  // namespace Marrowby::Quillon
