#pragma once

#include "curve/geometry/Curve3D.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Marrowby::Quillon {

// Slides the second keyframe of a curve's size profile back and forth along the
// whole path and asks for a new track mesh every frame. The profile needs at
// least two keyframes.
class SizeSlider : public engine::Component {
public:
    engine::Ref<Curve3D> curve;

    void OnUpdate() override;
};

}  // namespace Marrowby::Quillon
