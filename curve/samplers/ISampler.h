#pragma once

#include <string>
#include <vector>

#include "curve/geometry/Curve3DEditMode.h"
#include "curve/geometry/IActiveElement.h"
#include "curve/samplers/ISamplerPoint.h"

namespace Marrowby::Quillon {

class BezierCurve;

// A profile along the position path, whatever its value type: the curve component and the path's
// editing operations handle all six through this.
class ISampler : public IActiveElement {
public:
    virtual std::string GetLabel() const = 0;
    virtual Curve3DEditMode GetEditMode() const = 0;
    // Every keyframe, including those on the closing segment of a closed loop.
    virtual std::vector<ISamplerPoint*> AllPoints() = 0;
    virtual void RecalculateOpenCurveOnlyPoints(const BezierCurve& curve) = 0;
    virtual void Sort(const BezierCurve& curve) = 0;
    // Adds a keyframe holding the profile's present value at `distance`; returns its index.
    virtual int InsertPointAtDistance(float distance, const BezierCurve& curve) = 0;

protected:
    ISampler() = default;
};

}  // namespace Marrowby::Quillon
