#pragma once

#include <string>

#include "engine/core/Component.h"

// Receives the clip events of an animated model. Only the leader's model, tagged "Player", gives the
// crowd its rhythm of fire; the archers' own shooting animations raise nothing.
class AnimationEvents : public engine::Component {
public:
    static constexpr const char* PLAYER_TAG = "Player";
    static constexpr const char* SHOOT_EVENT = "ShootEvent";

    // The release moment of the shooting animation.
    void ShootEvent();

    void OnAnimationEvent(const std::string& name) override;
};
