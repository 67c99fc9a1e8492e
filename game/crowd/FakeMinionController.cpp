/*
 * Brings a recruit into the crowd. SetupFakeMinion places a figure and marks it as sent out;
 * OnEnable colours and grows it, and the end of the growth sets go, after which OnUpdate runs it
 * back to the leader. A figure without the mark takes its place from its curve controller in
 * OnStart and only waits. Both ways end in HandOver.
 */
#include "game/crowd/FakeMinionController.h"

#include "engine/world/World.h"
#include "game/crowd/ArchersFormationController.h"
#include "game/player/PlayerNavigationController.h"

void FakeMinionController::StoredFields(engine::FieldVisitor& v) {
    v.Field("minionScale", minionScale);
    v.Field("animationTime", animationTime);
}

void FakeMinionController::SetupFakeMinion(engine::Vector3 _startPosition, float _distanceAlongCurve,
                                           float _xOffset) {
    // The growth in OnEnable starts from the current scale, so a reused figure must first lose its
    // grown size.
    transform().SetLocalScale(engine::Vector3::one());
    transform().SetPosition(_startPosition);
    distanceAlongCurve = _distanceAlongCurve;
    xOffset = _xOffset;
    sentOut_ = true;
    if (moveAlongCurveController) moveAlongCurveController->PlaceAt(distanceAlongCurve, xOffset);
}

void FakeMinionController::OnEnable() {
    for (const auto& renderer : skinnedMeshRenderers)
        if (renderer) renderer->SetMaterial(minionMaterial);
    world()
        .tweens()
        .Scale(transform(), engine::Vector3::one() * minionScale, animationTime)
        ->OnComplete([this] { go = true; });
}

void FakeMinionController::OnStart() {
    // The level's fields are in place by now: a placed recruit's place is its placement's.
    if (sentOut_ || !moveAlongCurveController) return;
    distanceAlongCurve = moveAlongCurveController->distanceAlongCurve;
    xOffset = moveAlongCurveController->xOffset;
}

void FakeMinionController::OnUpdate() {
    // The growth sets go on a placed figure too, but this return keeps it from running.
    if (!sentOut_) {
        JoinWhenReached();
        return;
    }
    // While it grows, a sent-out figure neither moves nor joins, even if the leader is already
    // past it.
    if (!go) return;
    distanceAlongCurve -= RUN_BACK_SPEED * world().time().deltaTime;
    if (moveAlongCurveController) moveAlongCurveController->SetValuesAndMove(distanceAlongCurve, xOffset);
    JoinWhenReached();
}

void FakeMinionController::JoinWhenReached() {
    PlayerNavigationController* leader = PlayerNavigationController::Instance(world()).Get();
    if (leader && distanceAlongCurve <= leader->GetDistanceAlongCurve()) {
        // Cleared so that a reused figure waits for its next growth before running.
        go = false;
        HandOver(*leader);
    }
}

void FakeMinionController::HandOver(PlayerNavigationController& leader) {
    // A formation that filled up meanwhile drops the follower; the figure vanishes all the same.
    if (ArchersFormationController* formation = ArchersFormationController::Instance(world()).Get())
        formation->AddMinion(1, true, leader.transform().position(), leader.GetDistanceAlongCurve());
    gameObject().SetActive(false);
}
