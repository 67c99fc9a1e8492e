/*
 * Moves an enemy along the level curve at a fixed row offset behind the cluster's front row and
 * turns its hit points into a material and a scale. OnStart derives the offset from the stored
 * curve distance; after that, updates of a living enemy work the distance out again from the front
 * row and the offset, so a step forward is just a shrinking offset. Damage enters through ReduceHP
 * and leads either to a new look or to Die, which schedules the body's removal. A list kept in the
 * world's context, joined at creation and left at destruction, backs All.
 */
#include "game/enemies/EnemyController.h"

#include <algorithm>

#include "engine/world/World.h"
#include "game/content/Layers.h"
#include "game/enemies/EnemyClusterController.h"
#include "game/flow/LevelController.h"
#include "game/player/PlayerNavigationController.h"

namespace {

// How far each hit point above 1 goes from the normal size towards ExtraScale.
constexpr std::array<float, EnemyController::LOOKS> SCALE_BLEND = {0, 0.4f, 0.6f, 0.8f, 1};

struct Enemies {
    std::vector<EnemyController*> list;
};

}  // namespace

const std::vector<EnemyController*>& EnemyController::All(const engine::World& world) {
    return world.context().Get<Enemies>().list;
}

void EnemyController::OnCreate() {
    // Objects are listed in the world by creation, which is the order of their ids.
    std::vector<EnemyController*>& list = world().context().Get<Enemies>().list;
    int id = gameObject().GetInstanceID();
    // Inserting at the upper bound keeps the list sorted whatever order the objects are created
    // in: ids 3 and 7 joined by 5 become 3, 5, 7.
    list.insert(
        std::upper_bound(list.begin(), list.end(), id,
                         [](int i, const EnemyController* e) { return i < e->gameObject().GetInstanceID(); }),
        this);
}

void EnemyController::OnDestroy() {
    std::erase(world().context().Get<Enemies>().list, this);
}

void EnemyController::StoredFields(engine::FieldVisitor& v) {
    v.Field("HP", HP);
    v.Field("ExtraScale", ExtraScale);
    v.Field("deleteTimer", deleteTimer);
    v.Field("distanceAlongCurve", distanceAlongCurve);
    v.Field("xOffset", xOffset);
}

void EnemyController::OnStart() {
    UpdateSkin();
    if (LevelController* level = LevelController::Instance(world()).Get()) {
        if (StickmanSkin) StickmanSkin->SetActive(!level->Jelly);
        if (JellySkin) JellySkin->SetActive(level->Jelly);
    }
    // A front row at 20 and a stored distance of 18 give an offset of 2. MoveForward reverses this
    // subtraction, so the enemy does not jump while the front row stays put. Without a cluster the
    // offset keeps its earlier value.
    if (EnemyClusterController* cluster = EnemyClusterController::Instance(world()).Get())
        deltaDistance = cluster->frontRow - distanceAlongCurve;
}

void EnemyController::OnUpdate() {
    // A fallen enemy stays where it fell.
    if (HP > 0) MoveForward();
}

void EnemyController::MoveForward() {
    EnemyClusterController* cluster = EnemyClusterController::Instance(world()).Get();
    if (!cluster) return;
    distanceAlongCurve = cluster->frontRow - deltaDistance;
    if (moveAlongCurveController) moveAlongCurveController->SetValuesAndMove(distanceAlongCurve, xOffset);
}

void EnemyController::UpdatePosition() {
    if (moveAlongCurveController) moveAlongCurveController->SetValues(distanceAlongCurve, xOffset);
}

void EnemyController::ReduceDelta() {
    // A call during a step is dropped, not queued: a second tween would write the same
    // deltaDistance.
    if (onTheMove) return;
    EnemyClusterController* cluster = EnemyClusterController::Instance(world()).Get();
    if (!cluster) return;
    onTheMove = true;
    // The target stops at 0, so an offset of 0.4 steps to 0 and not ahead of the front row. The
    // tween changes just the offset; MoveForward turns it into motion.
    world()
        .tweens()
        .Float(
            deltaDistance, std::max(deltaDistance - 1, 0.0f), cluster->moveForwardTransitionTime,
            [this](float delta) { deltaDistance = delta; }, LifeToken())
        ->OnComplete([this] { onTheMove = false; });
}

void EnemyController::ReduceHP(int _arrowDamage) {
    HP -= _arrowDamage;
    if (HP <= 0)
        Die();
    else
        UpdateSkin();
}

void EnemyController::UpdateSkin() {
    // HP indexes the arrays below, so values outside 1 to 5 have to leave here.
    if (HP < 1 || HP > LOOKS) return;
    const int look = LOOKS - HP;
    if (stickmanSkinnedMeshRenderer) stickmanSkinnedMeshRenderer->SetMaterial(materials[look]);
    if (jellySkinnedMeshRenderer) jellySkinnedMeshRenderer->SetMaterial(jellyMaterials[look]);
    // With ExtraScale 1.5 and 3 hit points the blend is 0.6 and the scale 1 + 0.5 * 0.6 = 1.3; at
    // 1 hit point the blend is 0 and the scale 1.
    const float scale = 1 + (ExtraScale - 1) * SCALE_BLEND[HP - 1];
    transform().SetLocalScale({scale, scale, scale});
}

void EnemyController::Die() {
    // The collider goes off at once, while the body stays in its dead material until deleteTimer
    // has passed.
    if (mainCollider) mainCollider->SetEnabled(false);
    if (CommonAnimator) CommonAnimator->SetEnabled(false);
    if (stickmanSkinnedMeshRenderer) stickmanSkinnedMeshRenderer->SetMaterial(deadMaterial);
    if (jellySkinnedMeshRenderer) jellySkinnedMeshRenderer->SetMaterial(jellyDeadMaterial);
    if (EnemyClusterController* cluster = EnemyClusterController::Instance(world()).Get())
        cluster->DeleteEnemy(this);
    Schedule(REMOVE_BODY, deleteTimer, [this] { RemoveBody(); });
}

void EnemyController::RemoveBody() {
    world().Destroy(gameObject());
}

void EnemyController::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject().layer() != Layers::LOSING_ZONE) return;
    if (PlayerNavigationController* leader = PlayerNavigationController::Instance(world()).Get())
        leader->LoseLevelTimer();
}

void EnemyController::OnEdit() {
    UpdatePosition();
    UpdateSkin();
}
