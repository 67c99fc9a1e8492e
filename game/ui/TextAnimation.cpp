/*
 * Starts a single tween toward the same scale on all three axes, using the stored fields as they
 * stand at start.
 */
#include "game/ui/TextAnimation.h"

#include "engine/core/Fields.h"
#include "engine/world/World.h"

void TextAnimation::StoredFields(engine::FieldVisitor& v) {
    v.Field("animationTime", animationTime);
    v.Field("scaleValue", scaleValue);
    v.Field("Loop", Loop);
}

void TextAnimation::OnStart() {
    animation_ = world().tweens().Scale(transform(), engine::Vector3(scaleValue, scaleValue, scaleValue),
                                        animationTime);
    // Unscaled, so the pulse goes on while the game's time scale is 0.
    animation_->SetUnscaled();
    if (Loop) animation_->SetLoops(-1, engine::LoopType::Yoyo);
}
