#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

// The animation component of every character model of the crowd, the leader's included: runs while the
// screen is held, stands after a release, and can be stopped or frozen for good.
class PlayerAnimationController : public engine::Component {
public:
    static constexpr const char* STATE = "State";
    static constexpr const char* STOP_STATE = "Stop2";
    static constexpr int RUNNING = 0;
    static constexpr int STANDING = 1;
    static constexpr int STOPPED = 10;

    engine::Ref<engine::Animator> anim;

    // Switches the animator off, freezing the model in its current pose.
    void DisableAnimator();
    // "State" 10 and straight into "Stop2".
    void StopHere();

    void OnUpdate() override;
};
