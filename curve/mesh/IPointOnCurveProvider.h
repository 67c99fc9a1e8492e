#pragma once

#include "curve/geometry/PointOnCurve.h"

namespace Marrowby::Quillon {

// Anything that knows its current place on a path, such as a cross-section keyframe on the main path.
class IPointOnCurveProvider {
public:
    virtual ~IPointOnCurveProvider() = default;
    virtual PointOnCurve GetPointOnCurve() const = 0;

protected:
    IPointOnCurveProvider() = default;
    IPointOnCurveProvider(const IPointOnCurveProvider&) = default;
    IPointOnCurveProvider& operator=(const IPointOnCurveProvider&) = default;
};

}  // namespace Marrowby::Quillon
