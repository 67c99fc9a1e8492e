#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"

namespace engine {
class Collider;
class Transform;
}  // namespace engine

// A character that has lost its life topples over where it stands: once its body's collider is off (the
// death sequence switches it off), its model tips forward onto the road in `fallTime` seconds of game
// time. An archer also leaves a LostMark on the spot, so a loss to a trap shows where it happened.
class FallWhenDown : public engine::Component {
public:
    engine::Ref<engine::Collider> body;
    engine::Ref<engine::Transform> model;
    float fallTime = 0.35f;
    bool marksTheSpot = false;

    bool IsDown() const { return down_; }

    void OnUpdate() override;

private:
    bool down_ = false;
    float elapsed_ = 0;
    engine::Quaternion standing_;
};
