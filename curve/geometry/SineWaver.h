#pragma once

#include "curve/geometry/Curve3D.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Marrowby::Quillon {

// Lays a curve's control points one unit apart along x on a travelling sine
// wave, with automatic tangents, and asks for a new track mesh every frame.
class SineWaver : public engine::Component {
public:
    engine::Ref<Curve3D> curve;
    float frequency = 1;
    float amplitude = 1;
    float speed = 1;

    void OnCreate() override;
    void OnUpdate() override;
    void StoredFields(engine::FieldVisitor& v) override;
};

}  // namespace Marrowby::Quillon
