#include "game/content/CameraFollow.h"

#include <cmath>

#include "engine/world/World.h"
#include "game/player/PlayerNavigationController.h"
#include "game/ui/UIController.h"

using engine::Vector3;

void CameraFollow::StoredFields(engine::FieldVisitor& v) {
    v.Field("back", back);
    v.Field("height", height);
    v.Field("lookAhead", lookAhead);
    v.Field("sharpness", sharpness);
    v.Field("lateralFollow", lateralFollow);
}

Vector3 CameraFollow::Shake() {
    UIController* ui = UIController::Instance(world()).Get();
    if (!ui || ui->OpenPanel() != "lose" || shaken_ >= shakeTime) return Vector3::zero();
    // The world is frozen by then: the shake runs on unscaled time, and dies away.
    shaken_ += world().time().unscaledDeltaTime;
    float fade = std::max(0.0f, 1 - shaken_ / shakeTime) * shakeSize;
    return transform().right() * (std::sin(shaken_ * 60) * fade) +
           Vector3::up() * (std::cos(shaken_ * 47) * fade * 0.6f);
}

void CameraFollow::OnUpdate() {
    PlayerNavigationController* leader = PlayerNavigationController::Instance(world()).Get();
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
    rest_ = placed_ ? Vector3::Lerp(rest_, wanted, follow) : wanted;
    focus_ = Vector3::Lerp(focus_, wantedFocus, follow);
    t.SetPosition(rest_ + Shake());
    t.LookAt(focus_);
    placed_ = true;
}
