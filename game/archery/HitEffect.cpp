/*
 * Starts the hide timer at each showing; hiding it sooner cancels the timer.
 */
#include "game/archery/HitEffect.h"

#include "engine/core/GameObject.h"

void HitEffect::OnEnable() {
    Schedule(HIDE, playTime, [this] { gameObject().SetActive(false); });
}

void HitEffect::StoredFields(engine::FieldVisitor& v) {
    v.Field("playTime", playTime);
}
