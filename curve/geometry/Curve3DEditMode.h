#pragma once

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

}  // namespace Marrowby::Quillon
