/*
 * Turns a distance and a lateral offset into a position and rotation on the track. The setters
 * store the values first, and MoveAlongCurve then reads them from the fields. The curve is looked
 * up at start, or on the first move if that comes earlier, and kept.
 */
#include "game/player/MoveAlongCurveController.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/world/World.h"

using Marrowby::Quillon::Curve3D;

void MoveAlongCurveController::OnStart() {
    curve = world().FindFirstActive<Curve3D>();
}

void MoveAlongCurveController::StoredFields(engine::FieldVisitor& v) {
    v.Field("distanceAlongCurve", distanceAlongCurve);
    v.Field("xOffset", xOffset);
}

void MoveAlongCurveController::SetValues(float distance, float offset) {
    distanceAlongCurve = distance;
    xOffset = offset;
}

void MoveAlongCurveController::SetValuesAndMove(float distance, float offset) {
    SetValues(distance, offset);
    MoveAlongCurve();
}

void MoveAlongCurveController::PlaceAt(float distance, float offset) {
    SetValuesAndMove(distance, offset);
    // Comes after the move, so that the object is already at its new place when the jump is
    // reported.
    engine::Teleported(gameObject());
}

void MoveAlongCurveController::MoveAlongCurve() {
    if (!curve) {
        // Asked before this component's own start: find the track and make sure it is measured.
        curve = world().FindFirstActive<Curve3D>();
        // Without an active track the object stays put but keeps the stored values, and the next
        // call searches again.
        if (!curve) return;
        curve->Recalculate();
    }
    auto point = curve->GetPointAtDistanceAlongCurve(distanceAlongCurve);
    engine::Transform& t = transform();
    // Read before SetRotation changes it: the offset follows the old heading, so on a bend the
    // result also depends on the rotation before the call.
    engine::Vector3 previousRight = t.right();
    t.SetPosition(point.position + previousRight * xOffset);
    t.SetRotation(engine::Quaternion::LookRotation(point.tangent, point.reference));
}
