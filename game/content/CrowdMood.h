#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {
class Transform;
}

// How a crowd member takes the end of the level, on unscaled time (the end freezes the game's): on a
// win it jumps for joy again and again, each at its own beat; on a loss it slumps, head down, once.
// The fallen stay as they fell.
class CrowdMood : public engine::Component {
public:
    engine::Ref<engine::Transform> model;
    float hopHeight = 0.45f;
    float hopsPerSecond = 1.8f;
    float slumpTime = 0.6f;

    void OnUpdate() override;

private:
    enum class Mood { Running, Cheering, Slumped };
    Mood mood_ = Mood::Running;
    float elapsed_ = 0;
    float beat_ = 0;  // where in its hop it starts, from where it stood when the level ended
    engine::Vector3 rest_;
    engine::Quaternion upright_;
};
