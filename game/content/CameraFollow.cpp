#include "game/content/CameraFollow.h"

#include <cmath>

#include "engine/core/World.h"
#include "game/player/PlayerNavigationController.h"

using engine::Vector3;

void CameraFollow::StoredFields(engine::FieldVisitor& v) {
    v.Field("back", back);
    v.Field("height", height);
    v.Field("lookAhead", lookAhead);
    v.Field("sharpness", sharpness);
}

void CameraFollow::OnUpdate() {
    PlayerNavigationController* leader = PlayerNavigationController::Instance.Get();
    if (!leader) return;
    const engine::Transform& l = leader->transform();
    // Level with the track's heading, so that the crowd's steering does not swing the view.
    Vector3 forward = Vector3(l.forward().x, 0, l.forward().z).Normalized();
    if (forward == Vector3::zero()) forward = Vector3::forward();
    Vector3 wanted = l.position() - forward * back + Vector3::up() * height;
    Vector3 focus = l.position() + forward * lookAhead;
    engine::Transform& t = transform();
    // Frame-rate independent easing; the first frame with a leader jumps there.
    float follow = placed_ ? 1 - std::exp(-sharpness * world().time().deltaTime) : 1;
    t.SetPosition(Vector3::Lerp(t.position(), wanted, follow));
    t.LookAt(focus);
    placed_ = true;
}
