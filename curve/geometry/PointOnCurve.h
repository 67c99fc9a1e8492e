#pragma once

#include <optional>

#include "curve/geometry/ISegmentTime.h"
#include "curve/geometry/Lanes.h"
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
                 engine::Vector3 tangent_)
        : segmentIndex(segmentIndex_),
          time(time_),
          tangent(tangent_),
          position(position_),
          distanceFromStartOfSegment(distanceFromStartOfSegment_) {}

    int SegmentIndex() const override { return segmentIndex; }
    float Time() const override { return time; }

    // Maps the point into world space of `t`: directions by rotation only, the position as a point.
    // Distances stay in the curve's local units.
    void FromLocalToWorld(const engine::Transform& t);

    // Sets `reference` by carrying `previousReference` over from `previousPoint`, as the path's lock and
    // normal modes say. Needs `position` and `tangent` set.
    void CalculateReference(const PointOnCurve& previousPoint, engine::Vector3 previousReference,
                            const BezierCurve& curve);

    // The reference at `position` with `tangent` carried over from a point before it, as CalculateReference
    // sets it; `fixed` is the path's FixedReferenceDirection. Always inline, so that a query that knows the
    // tangent is zero drops the steps a zero tangent leaves unchanged.
    [[gnu::always_inline]] static Lanes::Vec CarryReference(Lanes::Vec previousPosition,
                                                            Lanes::Vec previousTangent,
                                                            Lanes::Vec previousReference, Lanes::Vec position,
                                                            Lanes::Vec tangent,
                                                            const std::optional<engine::Vector3>& fixed) {
        using Lanes::Dot;
        // Two samples on one spot (a joint) have no chord to reflect in: the reference passes unchanged,
        // even where the tangents differ.
        if (Lanes::SamePoint(position, previousPosition)) return Lanes::Normalized(previousReference);
        if (fixed) return Lanes::Normalized(Lanes::ProjectOnPlane(Lanes::Load(*fixed), tangent));
        // Rotation-minimising step: reflect the frame in the plane bisecting the chord d1, then in the plane
        // that takes the reflected tangent onto t1. When t1 equals the reflected tangent the result is not a
        // number, which the normalization turns into the zero vector.
        const Lanes::Vec d1 = position - previousPosition, t0 = Lanes::Normalized(previousTangent),
                         t1 = Lanes::Normalized(tangent);
        const float c1 = Dot(d1, d1);
        const Lanes::Vec rL = previousReference - (2.0f / c1) * Dot(d1, previousReference) * d1;
        const Lanes::Vec tL = t0 - (2.0f / c1) * Dot(d1, t0) * d1;
        const Lanes::Vec d2 = t1 - tL;
        const float c2 = Dot(d2, d2);
        const Lanes::Vec direction = rL - (2.0f / c2) * Dot(d2, rL) * d2;
        return Lanes::Normalized(Lanes::ProjectOnPlane(direction, tangent));
    }

    // The point at `length` from position, across the path, `angle` degrees from the reference about the
    // tangent.
    engine::Vector3 GetRingPoint(float angle, float length) const;
};

}  // namespace Marrowby::Quillon
