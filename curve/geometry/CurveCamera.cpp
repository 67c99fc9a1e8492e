/*
 * Projects the target onto the curve and turns the result into a distance, so that the offset is
 * measured along the path.
 */
#include "curve/geometry/CurveCamera.h"

#include "engine/math/Quaternion.h"

namespace Marrowby::Quillon {

void CurveCamera::Follow() {
    if (!curve || !target) return;
    const engine::Vector3 targetPosition = target->position();
    PointOnCurve nearest = curve->GetClosestPointOnCurve(targetPosition);
    // With the nearest point at distance 12, an offset of -3 gives 9.
    PointOnCurve p = curve->GetPointAtDistanceAlongCurve(nearest.distanceFromStartOfCurve + offset);
    transform().SetPositionAndRotation(
        p.position, engine::Quaternion::LookRotation(targetPosition - p.position, engine::Vector3::up()));
}

void CurveCamera::StoredFields(engine::FieldVisitor& v) {
    v.Field("offset", offset);
}

}  // namespace Marrowby::Quillon
