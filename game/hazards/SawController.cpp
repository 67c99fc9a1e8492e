/*
 * Runs the base class's swing cycle on the saw's own handle and turns the moving part separately
 * in OnUpdate, so stopping the swing leaves the saw spinning in place.
 */
#include "game/hazards/SawController.h"

#include "engine/math/Quaternion.h"

void SawController::Activate() {
    GoForward();
}

void SawController::Deactivate() {
    StopSwing(tweenMovement);
}

void SawController::GoForward() {
    SwingForward(tweenMovement);
}

void SawController::GoBack() {
    SwingBack(tweenMovement);
}

void SawController::OnUpdate() {
    if (!MovablePart) return;
    engine::Transform& saw = MovablePart->transform();
    saw.SetLocalRotation(saw.localRotation() *
                         engine::Quaternion::AngleAxis(SPIN_PER_FRAME, engine::Vector3::forward()));
}
