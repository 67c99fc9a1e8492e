/*
 * Drives the back-and-forth motion that the moving traps share. Each finished move schedules the
 * virtual GoBack or GoForward, and the trap's override calls the matching swing with its own
 * handle, so the cycle continues until StopSwing.
 */
#include "game/hazards/TrapController.h"

#include "engine/world/World.h"
#include "game/content/Listed.h"

void TrapController::OnCreate() {
    Listed<TrapController>::Join(*this);
}

void TrapController::OnDestroy() {
    Listed<TrapController>::Leave(*this);
}

void TrapController::OnStart() {
    // Must come before Activate: every move back ends at this position.
    if (MovablePart) startPos = MovablePart->transform().position();
    if (autoActivate) {
        // With the activator off, the leader leaving the zone can't stop a trap meant to run
        // throughout.
        if (trapActivator) trapActivator->SetEnabled(false);
        Activate();
    }
}

void TrapController::OnEdit() {
    if (moveAlongCurveController) moveAlongCurveController->SetValues(distanceAlongCurve, xOffset);
}

void TrapController::StoredFields(engine::FieldVisitor& v) {
    v.Field("animationTime", animationTime);
    v.Field("waitTimeOne", waitTimeOne);
    v.Field("waitTimeTwo", waitTimeTwo);
    v.Field("distanceAlongCurve", distanceAlongCurve);
    v.Field("xOffset", xOffset);
    v.Field("autoActivate", autoActivate);
}

void TrapController::SwingForward(engine::TweenHandle& handle) {
    if (!MovablePart || !destinationMovement) return;
    handle = world().tweens().Move(MovablePart->transform(), destinationMovement->position(), animationTime);
    // The callback holds a Ref and tests it, because the trap may be gone when the move ends.
    handle->OnComplete([self = engine::Ref<TrapController>(this)] {
        if (self) self->Schedule("GoBack", self->waitTimeOne, [trap = self.Get()] { trap->GoBack(); });
    });
}

void TrapController::SwingBack(engine::TweenHandle& handle) {
    if (!MovablePart) return;
    handle = world().tweens().Move(MovablePart->transform(), startPos, animationTime);
    handle->OnComplete([self = engine::Ref<TrapController>(this)] {
        if (self) self->Schedule("GoForward", self->waitTimeTwo, [trap = self.Get()] { trap->GoForward(); });
    });
}

void TrapController::StopSwing(engine::TweenHandle& handle) {
    // A stop can fall in a wait, when no move is running; a call left scheduled would then start
    // the cycle again.
    CancelAllScheduled();
    if (handle) handle->Kill();
}
