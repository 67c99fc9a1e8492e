#include "curve/geometry/PointOnCurve.h"

#include <optional>

#include "curve/geometry/BezierCurve.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"

namespace Marrowby::Quillon {

using engine::Quaternion;
using engine::Vector3;

namespace {

// Rotation-minimising step: reflect the frame in the plane bisecting the chord, then in the plane that
// takes the reflected tangent onto t1. When t1 equals the reflected tangent the result is not a number,
// which the caller's normalization turns into the zero vector.
Vector3 DoubleReflection(Vector3 x0, Vector3 x1, Vector3 t0, Vector3 t1, Vector3 r0) {
    Vector3 d1 = x1 - x0;
    float c1 = Vector3::Dot(d1, d1);
    Vector3 rL = r0 - (2.0f / c1) * Vector3::Dot(d1, r0) * d1;
    Vector3 tL = t0 - (2.0f / c1) * Vector3::Dot(d1, t0) * d1;
    Vector3 d2 = t1 - tL;
    float c2 = Vector3::Dot(d2, d2);
    return rL - (2.0f / c2) * Vector3::Dot(d2, rL) * d2;
}

}  // namespace

PointOnCurve::PointOnCurve(float time_, float distanceFromStartOfSegment_, Vector3 position_,
                           int segmentIndex_, Vector3 tangent_)
    : segmentIndex(segmentIndex_),
      time(time_),
      tangent(tangent_),
      position(position_),
      distanceFromStartOfSegment(distanceFromStartOfSegment_) {}

void PointOnCurve::FromLocalToWorld(const engine::Transform& t) {
    Quaternion rotation = t.rotation();
    tangent = rotation * tangent;
    reference = rotation * reference;
    position = t.TransformPoint(position);
}

void PointOnCurve::CalculateReference(const PointOnCurve& previousPoint, Vector3 previousReference,
                                      const BezierCurve& curve) {
    // Two samples on one spot (a joint) have no chord to reflect in: the reference passes unchanged, even
    // where the tangents differ.
    if (position == previousPoint.position) {
        reference = previousReference.Normalized();
        return;
    }
    std::optional<Vector3> fixed = curve.FixedReferenceDirection();
    Vector3 direction = fixed ? *fixed
                              : DoubleReflection(previousPoint.position, position, previousPoint.tangent.Normalized(),
                                                 tangent.Normalized(), previousReference);
    reference = Vector3::ProjectOnPlane(direction, tangent).Normalized();
}

Vector3 PointOnCurve::GetRingPoint(float angle, float length) const {
    return position + (Quaternion::AngleAxis(angle, tangent) * reference) * length;
}

}  // namespace Marrowby::Quillon
