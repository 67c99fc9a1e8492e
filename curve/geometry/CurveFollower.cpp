/*
 * Advances a stored distance by elapsed time and places the object on the curve there.
 */
#include "curve/geometry/CurveFollower.h"

#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/world/World.h"

namespace Marrowby::Quillon {

void CurveFollower::OnUpdate() {
    if (!curve) return;
    // At speed 4, a frame of 0.5 seconds adds 2; a negative speed runs backwards.
    distanceAlongCurve += world().time().deltaTime * speed;
    PointOnCurve p = curve->GetPointAtDistanceAlongCurve(distanceAlongCurve);
    transform().SetPositionAndRotation(p.position, engine::Quaternion::LookRotation(p.tangent, p.reference));
}

void CurveFollower::StoredFields(engine::FieldVisitor& v) {
    v.Field("distanceAlongCurve", distanceAlongCurve);
    v.Field("speed", speed);
}

}  // namespace Marrowby::Quillon
