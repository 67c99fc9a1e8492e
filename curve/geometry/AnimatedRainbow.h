#pragma once

#include "curve/geometry/Curve3D.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Marrowby::Quillon {

// Replaces a curve's colour profile by evenly spread keyframes whose hues cycle
// along the path and over time, and asks for a new track mesh every frame.
// colorPointCount must be 2 or more.
class AnimatedRainbow : public engine::Component {
public:
    engine::Ref<Curve3D> curve;
    int colorPointCount = 24;
    float length = 1;  // colour cycles along the whole path
    float speed = 1;   // colour cycles per second

    void OnCreate() override;
    void OnUpdate() override;
    void StoredFields(engine::FieldVisitor& v) override;
};

}  // namespace Marrowby::Quillon
