/*
 * Waits until the body's collider is off, latches that once, then turns the model away from the
 * pose it had at that moment until the fall time is used up.
 */
#include "game/content/FallWhenDown.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/world/World.h"
#include "game/content/GameSounds.h"
#include "game/content/LostMark.h"

void FallWhenDown::OnUpdate() {
    if (!model || !body) return;
    if (!down_) {
        if (body->enabled()) return;
        down_ = true;
        standing_ = model->localRotation();
        if (marksTheSpot) {
            LostMark::Leave(world(), transform());
            GameSounds::Play(world(), GameSounds::Cue::ArcherLost);
        }
    }
    if (elapsed_ >= fallTime) return;
    elapsed_ = std::min(fallTime, elapsed_ + world().time().deltaTime);
    float t = fallTime > 0 ? elapsed_ / fallTime : 1;
    // Gathers speed as it goes, like a body that tips over its feet.
    float angle = 88 * t * t;
    // Built on the saved pose, so angles don't pile up from frame to frame. Halfway through, the
    // tilt is 22 of 88 degrees.
    model->SetLocalRotation(engine::Quaternion::AngleAxis(angle, engine::Vector3::right()) * standing_);
}
