#pragma once

#include "curve/geometry/ISegmentTime.h"
#include "engine/math/Vector3.h"

namespace engine {
class Transform;
}

namespace Marrowby::Quillon {

class BezierCurve;

// A point of a path: a stored arc-length sample or a query result. Query results are plain values
// owned by the caller.
class PointOnCurve : public ISegmentTime {
public:
    int segmentIndex = 0;
    float time = 0;
    engine::Vector3 tangent;  // unit direction of travel; zero when not asked for or degenerate
    // Unit vector across the path that fixes the roll of the frame: the up of an object facing along tangent.
    engine::Vector3 reference;
    engine::Vector3 position;
    float distanceFromStartOfSegment = 0;
    float distanceFromStartOfCurve = 0;

    PointOnCurve(float time_, float distanceFromStartOfSegment_, engine::Vector3 position_, int segmentIndex_,
                 engine::Vector3 tangent_);

    int SegmentIndex() const override { return segmentIndex; }
    float Time() const override { return time; }

    // Maps the point into world space of `t`: directions by rotation only, the position as a point.
    // Distances stay in the curve's local units.
    void FromLocalToWorld(const engine::Transform& t);

    // Sets `reference` by carrying `previousReference` over from `previousPoint`, as the path's lock and
    // normal modes say. Needs `position` and `tangent` set.
    void CalculateReference(const PointOnCurve& previousPoint, engine::Vector3 previousReference,
                            const BezierCurve& curve);

    // The point at `length` from position, across the path, `angle` degrees from the reference about the
    // tangent.
    engine::Vector3 GetRingPoint(float angle, float length) const;
};

}  // namespace Marrowby::Quillon
