#pragma once

#include "engine/core/StoredRange.h"

namespace Marrowby::Quillon {

// Which element of a curve component editing shows: the path or one of its profiles.
enum class Curve3DEditMode {
    PositionCurve = 0,
    Rotation = 1,
    Size = 2,
    Extrude = 3,
    Color = 4,
    Arc = 5,
    Thickness = 6
};
constexpr engine::StoredRange StoredValues(Curve3DEditMode) {
    return {0, 6};
}

}  // namespace Marrowby::Quillon
