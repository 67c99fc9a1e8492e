#pragma once

#include "engine/tween/Tween.h"
#include "game/hazards/TrapController.h"

// A spinning saw that travels to its far end and back while the trap is active. It spins all the time,
// 10 degrees a frame about its own forward axis, so the spin follows the frame rate.
class SawController : public TrapController {
public:
    static constexpr float SPIN_PER_FRAME = 10;

    engine::TweenHandle tweenMovement;

    void Activate() override;
    void Deactivate() override;
    void GoForward() override;
    void GoBack() override;

    void OnUpdate() override;
};
