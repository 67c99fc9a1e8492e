/*
 * Takes a curve point into world space, updates its roll reference and places points around it.
 * CarryReference does the frame arithmetic in Lanes vectors, so CalculateReference only converts
 * to and from them.
 */
#include "curve/geometry/PointOnCurve.h"

#include <optional>

#include "curve/geometry/BezierCurve.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"

namespace Marrowby::Quillon {

using engine::Quaternion;
using engine::Vector3;

void PointOnCurve::FromLocalToWorld(const engine::Transform& t) {
    // Directions skip the transform's scale and translation, which would spoil their unit length.
    Quaternion rotation = t.rotation();
    tangent = rotation * tangent;
    reference = rotation * reference;
    position = t.TransformPoint(position);
}

void PointOnCurve::CalculateReference(const PointOnCurve& previousPoint, Vector3 previousReference,
                                      const BezierCurve& curve) {
    reference = Lanes::ToVector3(CarryReference(Lanes::Load(previousPoint.position),
                                                Lanes::Load(previousPoint.tangent),
                                                Lanes::Load(previousReference), Lanes::Load(position),
                                                Lanes::Load(tangent), curve.FixedReferenceDirection()));
}

Vector3 PointOnCurve::GetRingPoint(float angle, float length) const {
    // Angle 0 lands on the reference side; with a perpendicular reference, 180 degrees lands at
    // position minus reference times length.
    return position + (Quaternion::AngleAxis(angle, tangent) * reference) * length;
}

}  // namespace Marrowby::Quillon
