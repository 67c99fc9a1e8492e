#pragma once

#include "curve/geometry/Curve3D.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace Marrowby::Quillon {

// Keeps its object on the curve a fixed distance ahead of (or, negative, behind) the point nearest to a
// target, looking at the target with world up.
class CurveCamera : public engine::Component {
public:
    engine::Ref<Curve3D> curve;
    engine::Ref<engine::Transform> target;
    float offset = 0;

    void OnCreate() override { Follow(); }
    void OnUpdate() override { Follow(); }
    void StoredFields(engine::FieldVisitor& v) override;

private:
    void Follow();
};

}  // namespace Marrowby::Quillon
