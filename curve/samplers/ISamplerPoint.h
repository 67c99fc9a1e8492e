#pragma once

#include "curve/geometry/ISegmentTime.h"
#include "curve/geometry/ISelectable.h"
#include "curve/samplers/KeyframeInterpolationMode.h"

namespace Marrowby::Quillon {

class BezierCurve;

// A keyframe of any profile, anchored to a (segment, time) of the position path.
class ISamplerPoint : public ISegmentTime, public ISelectable {
public:
    // The distance along `positionCurve`, or the cached one.
    virtual float GetDistance(const BezierCurve& positionCurve, bool useCachedDistance) const = 0;
    // Moves the keyframe to a distance along `curve`; re-sorts its profile when asked.
    virtual void SetDistance(float distance, const BezierCurve& curve, bool shouldSort) = 0;
    virtual KeyframeInterpolationMode InterpolationMode() const = 0;
    virtual void SetInterpolationMode(KeyframeInterpolationMode mode) = 0;
    virtual float CachedDistance() const = 0;
    virtual void SetCachedDistance(float distance) = 0;

protected:
    ISamplerPoint() = default;
    ISamplerPoint(const ISamplerPoint&) = default;
    ISamplerPoint& operator=(const ISamplerPoint&) = default;
};

}  // namespace Marrowby::Quillon
