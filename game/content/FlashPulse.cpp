/*
 * Scales the object along half a sine wave after each enable; the square root puts the peak a
 * quarter of the way through, since sqrt(0.25) is 0.5.
 */
#include "game/content/FlashPulse.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/world/World.h"

void FlashPulse::OnEnable() {
    elapsed_ = 0;
    transform().SetLocalScale(engine::Vector3::zero());
}

void FlashPulse::OnUpdate() {
    elapsed_ += world().time().deltaTime;
    float t = duration > 0 ? std::min(elapsed_ / duration, 1.0f) : 1.0f;
    // Quick to swell, slower to fade away.
    float s = peakScale * std::sin(3.14159265f * std::sqrt(t));
    transform().SetLocalScale(engine::Vector3(s, s, s));
}
