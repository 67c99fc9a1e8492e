/*
 * Swings the hand between two markers for as long as the object is enabled.
 */
#include "game/ui/TutorialHandAnimation.h"

#include "engine/world/World.h"

void TutorialHandAnimation::OnEnable() {
    if (!left || !right) return;
    engine::Tweens& tweens = world().tweens();
    animation_ = tweens.Sequence();
    animation_->Append(tweens.Move(transform(), right->position(), 1))
        .Append(tweens.Move(transform(), left->position(), 1));
    animation_->SetLoops(-1, engine::LoopType::Yoyo);
    animation_->SetUnscaled();
}

void TutorialHandAnimation::OnDisable() {
    // The endless sequence would not finish by itself and would go on moving the disabled object.
    if (animation_) animation_->Kill();
    animation_.reset();
}
