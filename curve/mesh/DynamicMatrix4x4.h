#pragma once

#include "engine/math/Matrix4x4.h"

namespace Marrowby::Quillon {

class Curve3D;
class IPointOnCurveProvider;

// The frame of a point on the main path as a matrix, recomputed on demand from wherever the point is now.
class DynamicMatrix4x4 {
public:
    const IPointOnCurveProvider* point;

    explicit DynamicMatrix4x4(const IPointOnCurveProvider& point_) : point(&point_) {}

    // Maps frame coordinates to the path's space: z along the tangent, y along the reference rolled
    // about the tangent by `curve`'s rotation profile (no roll without a component), origin at the point.
    engine::Matrix4x4 GetMatrix(const Curve3D* curve) const;
};

}  // namespace Marrowby::Quillon
