#pragma once

#include "engine/math/Vector3.h"

namespace Marrowby::Quillon {

// For one sampled point, the first (side 1) and last (side 2) point of its ring in the two layers of a
// track piece: the corners that an edge strip joins.
struct EdgePointInfo {
    float distanceAlongCurve = 0;
    engine::Vector3 side1Point1, side1Point2;
    engine::Vector3 side2Point1, side2Point2;
};

}  // namespace Marrowby::Quillon
