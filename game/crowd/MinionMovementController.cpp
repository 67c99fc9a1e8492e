/*
 * Moves one archer along the track and switches its shooting parts on and off. SetupMovementData
 * gives it a slot and starts it; from then on MoveForward takes the distance and the steering from
 * the leader and drives the body and the aim marker from the same two numbers. A trap collision
 * leads to Die, which stops the movement, takes the archer out of the formation and schedules the
 * removal of its object.
 */
#include "game/crowd/MinionMovementController.h"

#include "engine/physics/Collision.h"
#include "engine/world/World.h"
#include "game/archery/ShootController.h"
#include "game/content/Layers.h"
#include "game/crowd/ArchersFormationController.h"
#include "game/flow/LevelController.h"
#include "game/player/PlayerNavigationController.h"

void MinionMovementController::StoredFields(engine::FieldVisitor& v) {
    v.Field("deleteTimer", deleteTimer);
    v.Field("maxXOffset", maxXOffset);
    v.Field("shootOffset", shootOffset);
}

void MinionMovementController::OnCreate() {
    // Without a LevelController both skins keep the state they had.
    LevelController* levels = LevelController::Instance(world()).Get();
    if (!levels) return;
    if (StickmanSkin) StickmanSkin->SetActive(!levels->Jelly);
    if (JellySkin) JellySkin->SetActive(levels->Jelly);
}

void MinionMovementController::SetupMovementData(float _xOffset, float _yOffset, float _distanceAlongCurve,
                                                 float _distanceToTarget, float _minX, float _maxX) {
    xOffset = _xOffset;
    yOffset = _yOffset;
    distanceToTarget = _distanceToTarget;
    // With 20 passed in and a _yOffset of 3 the archer stands at 17, the same subtraction
    // MoveForward makes from the leader's distance.
    distanceAlongCurve = _distanceAlongCurve - _yOffset;
    // The leader's steering and the limits apply from the next step on.
    if (moveAlongCurveController) moveAlongCurveController->PlaceAt(distanceAlongCurve, _xOffset);
    go = true;
    // Positive inputs narrow the range from both sides: with maxXOffset 4.5, _minX 1.5 and _maxX 1
    // the limits are -3 and 3.5.
    x = _minX - maxXOffset;
    x2 = maxXOffset - _maxX;
    SetCanShoot(true);
}

void MinionMovementController::SetupShootData(float _heightCompensation, float _speedCompensation,
                                              float _shootDelay) {
    if (shootController)
        shootController->SetShootingValues(_heightCompensation, _speedCompensation, _shootDelay);
}

void MinionMovementController::SetupTargetPosition(engine::Vector3 _targetPosition) {
    if (TargetPosition) TargetPosition->SetPosition(_targetPosition);
}

void MinionMovementController::SetCanShoot(bool _value) {
    if (shootController) {
        shootController->SetEnabled(_value);
        shootController->SetLineVisibility(_value);
    }
    if (TargetPosition) TargetPosition->gameObject().SetActive(_value);
}

void MinionMovementController::OnUpdate() {
    MoveForward();
}

void MinionMovementController::MoveForward() {
    PlayerNavigationController* leader = PlayerNavigationController::Instance(world()).Get();
    if (!go || !leader) return;
    // The lower limit first, so that crossed limits (x above x2) give x only below x.
    float lateral = xOffset + leader->lastX;
    if (lateral < x)
        lateral = x;
    else if (lateral > x2)
        lateral = x2;
    float slot = leader->GetDistanceAlongCurve() - yOffset;
    if (follow) {
        distanceAlongCurve = slot;
    } else {
        // An archer at 17 with its slot at 16 and a standing leader needs one second to drift
        // back; a moving leader brings the slot closer and shortens that. One already behind its
        // slot passes the test below at once and jumps onto the slot in the next step.
        distanceAlongCurve -= DRIFT_SPEED * world().time().deltaTime;
        if (distanceAlongCurve <= slot) follow = true;
    }
    if (moveAlongCurveController) moveAlongCurveController->SetValuesAndMove(distanceAlongCurve, lateral);
    // The marker runs distanceToTarget ahead. With xOffset 1.5 and shootOffset 0.4 it lies 0.6
    // further out than the archer, so the aims spread.
    if (targetMoveAlongCurveController)
        targetMoveAlongCurveController->SetValuesAndMove(distanceAlongCurve + distanceToTarget,
                                                         lateral + xOffset * shootOffset);
}

void MinionMovementController::OnCollisionEnter(engine::Collision& collision) {
    if (collision.layer() == Layers::TRAP) Die();
}

void MinionMovementController::Die() {
    go = false;  // the body stays where it fell
    if (anim) anim->SetEnabled(false);
    // Switched off so that the fallen body does not run into another trap while it waits for
    // removal.
    if (MainCollider) MainCollider->SetEnabled(false);
    if (shootController) {
        shootController->SetCanShoot(false);
        shootController->SetEnabled(false);
    }
    if (lineRenderer) lineRenderer->gameObject().SetActive(false);
    if (TargetPosition) TargetPosition->gameObject().SetActive(false);
    if (ArchersFormationController* formation = ArchersFormationController::Instance(world()).Get())
        formation->RemoveMinion(this);
    // The formation has let the archer go by now, but its object stays in the world for
    // deleteTimer seconds.
    Schedule(REMOVE_BODY, deleteTimer, [this] { RemoveBody(); });
}

void MinionMovementController::RemoveBody() {
    world().Destroy(gameObject());
}
