#include "game/content/CameraFollow.h"

#include <cmath>

#include "engine/world/World.h"
#include "game/player/PlayerNavigationController.h"

using engine::Vector3;

void CameraFollow::StoredFields(engine::FieldVisitor& v) {
    v.Field("back", back);
    v.Field("height", height);
    v.Field("lookAhead", lookAhead);
    v.Field("sharpness", sharpness);
    v.Field("lateralFollow", lateralFollow);
}

void CameraFollow::OnUpdate() {
    PlayerNavigationController* leader = PlayerNavigationController::Instance.Get();
    if (!leader) return;
    const engine::Transform& l = leader->transform();
    Vector3 anchor = l.position();
    Vector3 forward(l.forward().x, 0, l.forward().z);
    // On the track: the heading a little ahead, so the view turns into a bend before the crowd does, and a
    // point between the centre line and the leader, so the road stays in view when the crowd steers aside.
    auto* mover = leader->moveAlongCurveController.Get();
    if (auto* curve = mover ? mover->curve.Get() : nullptr) {
        float distance = leader->GetDistanceAlongCurve();
        Vector3 centre = curve->GetPositionAtDistanceAlongCurve(distance);
        anchor = Vector3::Lerp(centre, l.position(), lateralFollow);
        Vector3 ahead = curve->GetPositionAtDistanceAlongCurve(distance + lookAhead) - centre;
        forward = Vector3(ahead.x, 0, ahead.z);
    }
    forward = forward == Vector3::zero() ? Vector3::forward() : forward.Normalized();
    Vector3 wanted = anchor - forward * back + Vector3::up() * height;
    Vector3 wantedFocus = anchor + forward * lookAhead;
    engine::Transform& t = transform();
    // Frame-rate independent easing of both the eye and what it looks at; the first frame jumps there.
    float follow = placed_ ? 1 - std::exp(-sharpness * world().time().deltaTime) : 1;
    t.SetPosition(Vector3::Lerp(t.position(), wanted, follow));
    focus_ = Vector3::Lerp(focus_, wantedFocus, follow);
    t.LookAt(focus_);
    placed_ = true;
}
