/*
 * Instantiates the game's templates and checks how each tree is put together: references between
 * components, colliders and their layer, looks and pool sizes. A table pairs each template name
 * with a check function, and templates that differ only in a type, a width, a part name or a layer
 * share a function that returns a configured check. No step of the world runs between building and
 * checking, so the checks see each object as it was built. The last test looks at which layers
 * collide in the world that the harness sets up.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/BodyRenderer.h"
#include "engine/render/LineRenderer.h"
#include "engine/world/World.h"
#include "game/archery/ArrowController.h"
#include "game/archery/ArrowPoolController.h"
#include "game/archery/ArrowShootPool.h"
#include "game/archery/HitEffect.h"
#include "game/archery/ShootController.h"
#include "game/content/Layers.h"
#include "game/content/Palette.h"
#include "game/crowd/ArchersFormationController.h"
#include "game/crowd/FakeMinionController.h"
#include "game/crowd/FakeMinionPool.h"
#include "game/crowd/MinionMovementController.h"
#include "game/enemies/EnemyClusterController.h"
#include "game/enemies/EnemyController.h"
#include "game/hazards/BonusController.h"
#include "game/hazards/GuillotineController.h"
#include "game/hazards/SawController.h"
#include "game/hazards/SpikesController.h"
#include "game/player/AnimationEvents.h"
#include "game/player/MoveAlongCurveController.h"
#include "game/player/PlayerAnimationController.h"
#include "game/player/PlayerNavigationController.h"
#include "tests/support/GameHarness.h"

using engine::GameObject;

namespace {

// Every collider of the tree stands on the layer and is solid or a trigger as listed.
struct ExpectedCollider {
    // Points to a literal or into an object's name, so it is valid only while that object lives
    // and keeps its name.
    const char* object;
    bool trigger;
};

// The lists are compared pairwise in the order the search returns, so an object with two colliders
// has to be listed twice and in that order. An empty list demands a tree without colliders, and
// the layer then plays no part.
void ExpectColliders(GameObject& root, int layer, std::vector<ExpectedCollider> expected) {
    std::vector<ExpectedCollider> found;
    for (engine::Collider* c : root.GetComponentsInChildren<engine::Collider>(true)) {
        EXPECT_EQ(c->gameObject().layer(), layer) << c->gameObject().name;
        found.push_back({c->gameObject().name.c_str(), c->isTrigger});
    }
    // The loop indexes `expected` by the length of `found`, so it must not run when the sizes
    // differ.
    ASSERT_EQ(found.size(), expected.size());
    for (size_t i = 0; i < found.size(); ++i) {
        EXPECT_EQ(std::string(found[i].object), expected[i].object);
        EXPECT_EQ(found[i].trigger, expected[i].trigger) << expected[i].object;
    }
}

// A crowd model: animated by the crowd's controller and with both looks.
void ExpectCrowdModel(engine::Animator* animator, GameObject* stickman, GameObject* jelly) {
    // A failed ASSERT leaves only this helper; the calling check goes on with its next line.
    ASSERT_TRUE(animator && stickman && jelly);
    EXPECT_TRUE(animator->controller()->FindState("Stop2") >= 0);
    EXPECT_TRUE(animator->controller()->FindParameter(PlayerAnimationController::STATE) >= 0);
    // A new model shows the stickman look, with the jelly one present but switched off.
    EXPECT_TRUE(stickman->activeSelf());
    EXPECT_FALSE(jelly->activeSelf());
}

// Fetches a component that a check cannot go on without. A missing one throws, with the object's
// name and the type in the message, so callers can use the reference at once. The exception leaves
// the whole test, and templates later in the table are then not checked.
template <class T>
T& Require(GameObject& root) {
    T* t = root.GetComponent<T>();
    if (!t) throw std::logic_error(root.name + ": no " + typeid(T).name());
    return *t;
}

// Compares addresses: the shooter has to aim at the very marker its owner moves and to draw with
// the given line, not with copies. The shoot position only has to be set.
void ExpectShooter(ShootController& shooter, engine::Transform* aim, engine::LineRenderer* line) {
    EXPECT_TRUE(shooter.ShootPosition);
    EXPECT_EQ(shooter.EndPosition.Get(), aim);
    EXPECT_EQ(shooter.lineRenderer.Get(), line);
}

void CheckLeader(GameObject& root) {
    auto& leader = Require<PlayerNavigationController>(root);
    EXPECT_EQ(leader.moveAlongCurveController.Get(), root.GetComponent<MoveAlongCurveController>());
    ASSERT_TRUE(leader.target && leader.targetMoveAlongCurveController);
    // The mover must sit on the target's own object, or moving it would leave the aim point where
    // it was.
    EXPECT_EQ(&leader.targetMoveAlongCurveController->transform(), leader.target.Get());
    // The aim point needs a place on the track apart from the leader's, so the two cannot share a
    // transform.
    EXPECT_NE(leader.target.Get(), &root.transform());
    ExpectShooter(*leader.shootController, leader.target.Get(), leader.shootController->lineRenderer.Get());
    ASSERT_TRUE(leader.playerAnimationController);
    GameObject& model = leader.playerAnimationController->gameObject();
    // The tag and the event receiver are both expected on the model, not on the root, because the
    // animator that plays the clips and raises their events is there.
    EXPECT_TRUE(model.CompareTag("Player"));
    EXPECT_TRUE(model.GetComponent<AnimationEvents>());
    ExpectCrowdModel(leader.playerAnimationController->anim.Get(), leader.StickmanSkin.Get(),
                     leader.JellySkin.Get());
    // The leader's body is asked only to ignore gravity, while the archer's and the enemy's must
    // be kinematic.
    EXPECT_FALSE(Require<engine::Rigidbody>(root).useGravity);
    ExpectColliders(root, Layers::CROWD, {{"Leader", false}});
}

void CheckArcher(GameObject& root) {
    auto& minion = Require<MinionMovementController>(root);
    EXPECT_EQ(minion.moveAlongCurveController.Get(), root.GetComponent<MoveAlongCurveController>());
    ASSERT_TRUE(minion.TargetPosition && minion.targetMoveAlongCurveController);
    EXPECT_EQ(&minion.targetMoveAlongCurveController->transform(), minion.TargetPosition.Get());
    ExpectShooter(*minion.shootController, minion.TargetPosition.Get(), minion.lineRenderer.Get());
    EXPECT_NE(&minion.lineRenderer->gameObject(), &root) << "the aim line hides on its own";
    EXPECT_EQ(minion.MainCollider.Get(), root.GetComponent<engine::Collider>());
    ASSERT_TRUE(minion.HeadPosition);
    EXPECT_TRUE(minion.HeadPosition->gameObject().CompareTag("HeadPosition"));
    ExpectCrowdModel(minion.anim.Get(), minion.StickmanSkin.Get(), minion.JellySkin.Get());
    EXPECT_TRUE(minion.anim->GetComponent<PlayerAnimationController>());
    EXPECT_TRUE(Require<engine::Rigidbody>(root).isKinematic);
    // Sideways steering is limited by this value less the slot's inputs, so zero would leave the
    // archer no room.
    EXPECT_GT(minion.maxXOffset, 0);
    ExpectColliders(root, Layers::CROWD, {{"Archer", false}});
}

void CheckEnemy(GameObject& root) {
    auto& enemy = Require<EnemyController>(root);
    EXPECT_EQ(enemy.moveAlongCurveController.Get(), root.GetComponent<MoveAlongCurveController>());
    EXPECT_EQ(enemy.mainCollider.Get(), root.GetComponent<engine::Collider>());
    EXPECT_FALSE(enemy.mainCollider->isTrigger) << "solid, for the arrows";
    ExpectCrowdModel(enemy.CommonAnimator.Get(), enemy.StickmanSkin.Get(), enemy.JellySkin.Get());
    ASSERT_TRUE(enemy.stickmanSkinnedMeshRenderer && enemy.jellySkinnedMeshRenderer);
    // The renderer has to lie under the skin it belongs to, so that switching the skin switches
    // the body with it.
    EXPECT_TRUE(enemy.stickmanSkinnedMeshRenderer->gameObject().transform().IsChildOf(
        enemy.StickmanSkin->transform()));
    // The arrays run against the hit points: index 0 holds EnemyBody(LOOKS) and the last index
    // EnemyBody(1). A look for a number of points therefore sits at LOOKS minus that number, and
    // the second argument picks the jelly variant.
    for (int i = 0; i < EnemyController::LOOKS; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(enemy.materials[i], Palette::EnemyBody(EnemyController::LOOKS - i, false));
        EXPECT_EQ(enemy.jellyMaterials[i], Palette::EnemyBody(EnemyController::LOOKS - i, true));
    }
    // Light red at 1 hit point, darker with every point.
    for (int i = 0; i + 1 < EnemyController::LOOKS; ++i) {
        // The sum of the channels serves as brightness. A strict rise between neighbours means
        // that no two hit point counts share a brightness.
        engine::Color darker = enemy.materials[i]->color;
        engine::Color lighter = enemy.materials[i + 1]->color;
        EXPECT_LT(darker.r + darker.g + darker.b, lighter.r + lighter.g + lighter.b);
    }
    ASSERT_TRUE(enemy.deadMaterial && enemy.jellyDeadMaterial);
    EXPECT_FLOAT_EQ(enemy.deadMaterial->color.r, enemy.deadMaterial->color.g) << "grey";
    EXPECT_TRUE(Require<engine::Rigidbody>(root).isKinematic);
    // Both colliders are on the enemy's own object, the solid one first and the trigger after it.
    ExpectColliders(root, Layers::ENEMY, {{"Enemy", false}, {"Enemy", true}});
}

void CheckRecruit(GameObject& root) {
    auto& recruit = Require<FakeMinionController>(root);
    EXPECT_EQ(recruit.moveAlongCurveController.Get(), root.GetComponent<MoveAlongCurveController>());
    // Two renderers, each of which must be set.
    EXPECT_EQ(recruit.skinnedMeshRenderers.size(), 2u);
    for (auto& body : recruit.skinnedMeshRenderers) EXPECT_TRUE(body);
    EXPECT_EQ(recruit.minionMaterial, Palette::Get("CrowdBody"));
    EXPECT_GT(recruit.minionScale, 1) << "grows as it appears";
    // A recruit has no collider, so it cannot touch gates, traps or arrows.
    ExpectColliders(root, 0, {});
}

void CheckArrow(GameObject& root) {
    auto& arrow = Require<ArrowController>(root);
    ASSERT_TRUE(arrow.normalArrowModel && arrow.superArrowModel);
    // One of the two arrow models shows at a time, beginning with the normal one.
    EXPECT_TRUE(arrow.normalArrowModel->activeSelf());
    EXPECT_FALSE(arrow.superArrowModel->activeSelf());
    EXPECT_TRUE(Require<engine::Rigidbody>(root).isKinematic);
    ExpectColliders(root, Layers::ARROW, {{"Arrow", false}});
}

void CheckHitEffect(GameObject& root) {
    // The call is the whole check: it throws when the component is missing.
    Require<HitEffect>(root);
    ExpectColliders(root, 0, {});
}

void CheckFormation(GameObject& root) {
    // The formation refers to its archers by template name, so this text must match the name under
    // which the archer is registered.
    EXPECT_EQ(Require<ArchersFormationController>(root).MinionPrefab, "Archer");
}

void CheckEnemyCluster(GameObject& root) {
    auto& cluster = Require<EnemyClusterController>(root);
    ASSERT_TRUE(cluster.firstPositionMoveAlongCurveController && cluster.moveAlongCurveController);
    // A mover holds one distance along the curve, so the cluster's first position and the cluster
    // itself need one each.
    EXPECT_NE(cluster.firstPositionMoveAlongCurveController.Get(), cluster.moveAlongCurveController.Get());
}

// The pool has to be full as soon as Instantiate returns, with its arrows inactive until they are
// needed.
void CheckArrowPool(GameObject& root) {
    auto& pool = Require<ArrowPoolController>(root);
    EXPECT_EQ(pool.arrows.size(), static_cast<size_t>(pool.maxArrows));
    for (auto& arrow : pool.arrows) EXPECT_FALSE(arrow->activeSelf());
}

// As with the arrows, the number of effects must match the pool's own limit straight after
// building, before the world has taken a step.
void CheckHitEffectPool(GameObject& root) {
    auto& pool = Require<ArrowShootPool>(root);
    EXPECT_EQ(pool.Shots.size(), static_cast<size_t>(pool.MaxShots));
}

void CheckRecruitPool(GameObject& root) {
    auto& pool = Require<FakeMinionPool>(root);
    EXPECT_EQ(pool.fakeMinions.size(), static_cast<size_t>(pool.maxFakeMinions));
}

// Makes the check for one gate or panel. Type and width are captured by value, because the result
// is kept in the table and runs long after this call has returned.
std::function<void(GameObject&)> CheckBonus(BonusType type, float width) {
    return [type, width](GameObject& root) {
        auto& bonus = Require<BonusController>(root);
        EXPECT_EQ(bonus.bonusType, type);
        EXPECT_EQ(bonus.moveAlongCurveController.Get(), root.GetComponent<MoveAlongCurveController>());
        ASSERT_TRUE(bonus.ColliderComponent && bonus.GateMode && bonus.PanelMode);
        EXPECT_FLOAT_EQ(bonus.ColliderComponent->size().x, width);
        EXPECT_TRUE(bonus.meshRenderer && bonus.planeRenderer && bonus.IconPlane);
        // All nine materials must be set on each bonus, whatever its type. Looping over the
        // addresses lets members with different names share one test.
        for (auto* m :
             {&bonus.AddArchersMaterial, &bonus.MultiplyArchersMaterial, &bonus.ArrowUpgradeMaterial,
              &bonus.ShootForAlliesMaterial, &bonus.SpeedMaterial, &bonus.SlowMaterial,
              &bonus.IconMaterialHand, &bonus.IconMaterialArrow, &bonus.IconMaterialGreen})
            EXPECT_TRUE(*m);
        EXPECT_TRUE(bonus.AddArchersMaterial->transparent) << "translucent gates";
        ExpectColliders(root, Layers::GATE, {{"Bonus", true}});
    };
}

// Makes the check for a trap whose moving part travels to a destination; Trap can be any
// controller with the members used here. Only the pointer `part` is captured, so the text must
// outlive the check, as a literal does.
template <class Trap>
std::function<void(GameObject&)> CheckTrap(const char* part) {
    return [part](GameObject& root) {
        auto& trap = Require<Trap>(root);
        EXPECT_EQ(trap.moveAlongCurveController.Get(), root.GetComponent<MoveAlongCurveController>());
        ASSERT_TRUE(trap.StaticPart && trap.MovablePart && trap.destinationMovement);
        EXPECT_EQ(trap.trapActivator.Get(), root.GetComponent<engine::Collider>());
        // A destination equal to the starting place would give the moving part nowhere to go.
        EXPECT_NE(trap.destinationMovement->position(), trap.MovablePart->transform().position());
        // The zone reaches back over the crowd that follows the leader.
        engine::Bounds zone = trap.trapActivator->bounds();
        // For a trap at z 100 the zone must begin at 90 or earlier and end at 100 or later.
        EXPECT_LE(zone.Min().z, root.transform().position().z - 10);
        EXPECT_GE(zone.Max().z, root.transform().position().z);
        // The trigger is on the root, whose name differs from trap to trap, and the solid collider
        // on the moving part comes after it.
        ExpectColliders(root, Layers::TRAP, {{root.name.c_str(), true}, {part, false}});
    };
}

// Unlike the traps with a blade, spikes have no trigger zone: their three parts are solid, and
// these are the only colliders in the tree.
void CheckSpikes(GameObject& root) {
    auto& spikes = Require<SpikesController>(root);
    ASSERT_TRUE(spikes.OneSpike && spikes.TwoSpike && spikes.ThreeSpike);
    EXPECT_TRUE(root.GetComponent<MoveAlongCurveController>());
    ExpectColliders(root, Layers::TRAP, {{"OneSpike", false}, {"TwoSpike", false}, {"ThreeSpike", false}});
}

// Makes the check for a zone that spans the road as a single trigger on its root. The losing zone
// and the arrow stop differ here only in their layer.
std::function<void(GameObject&)> CheckZone(int layer) {
    return [layer](GameObject& root) {
        EXPECT_TRUE(root.GetComponent<MoveAlongCurveController>());
        EXPECT_GE(Require<engine::BoxCollider>(root).size().x, 11) << "across the road";
        ExpectColliders(root, layer, {{root.name.c_str(), true}});
    };
}

}  // namespace

TEST(Templates, BuildWiredOnTheirLayers) {
    // Each row names a template and what it must look like. The gates share a width of 5.16 and
    // the panels one of 2.35, so a change of size touches all rows of its kind.
    const struct {
        const char* name;
        std::function<void(GameObject&)> check;
    } cases[] = {
        {"Leader", CheckLeader},
        {"Archer", CheckArcher},
        {"Enemy", CheckEnemy},
        {"Recruit", CheckRecruit},
        {"Arrow", CheckArrow},
        {"HitEffect", CheckHitEffect},
        {"Formation", CheckFormation},
        {"EnemyCluster", CheckEnemyCluster},
        {"ArrowPool", CheckArrowPool},
        {"HitEffectPool", CheckHitEffectPool},
        {"RecruitPool", CheckRecruitPool},
        {"AddGate", CheckBonus(BonusType::AddArchers, 5.16f)},
        {"MultiplyGate", CheckBonus(BonusType::MultiplyArchers, 5.16f)},
        {"ArrowUpgradeGate", CheckBonus(BonusType::ArrowUpgrade, 5.16f)},
        {"ArrowPowerUpGate", CheckBonus(BonusType::ArrowPowerUp, 5.16f)},
        {"ShootForAlliesGate", CheckBonus(BonusType::ShootForAllies, 5.16f)},
        {"SpeedUpPanel", CheckBonus(BonusType::SpeedUp, 2.35f)},
        {"SpeedDownPanel", CheckBonus(BonusType::SpeedDown, 2.35f)},
        {"Guillotine", CheckTrap<GuillotineController>("Blade")},
        {"Saw", CheckTrap<SawController>("Blade")},
        {"Spikes", CheckSpikes},
        {"LosingZone", CheckZone(Layers::LOSING_ZONE)},
        {"ArrowStop", CheckZone(Layers::ARROW_STOP)},
    };
    GameHarness game;
    // Opened after the harness is up, so that it holds only what building the templates and
    // checking them logs.
    engine::LogCapture log;
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The templates pile up in one world and are not removed. No step is taken, so they cannot
        // act on each other between checks.
        GameObject& root = game.world().Instantiate(c.name);
        c.check(root);
    }
    // An entry of any level fails the test, informational ones included: building a template has
    // to be silent.
    for (const auto& entry : log.Entries()) ADD_FAILURE() << entry.text;
}

// Goes by the registry instead of a list, so a newly registered template is covered without a
// change here. It asks only that building does not throw; the wiring is left to the table above.
TEST(Templates, EveryRegisteredTemplateBuilds) {
    GameHarness game;
    for (const std::string& name : game.world().templates().Names()) {
        SCOPED_TRACE(name);
        EXPECT_NO_THROW(game.world().Instantiate(name));
    }
}

TEST(Layers, MeetAsTheLevelsExpect) {
    using namespace Layers;
    // Pairs to be tested, with whether they should collide. Arrows meet the default layer, yet
    // that layer does not meet itself, so a layer's row cannot be guessed from another's.
    const struct {
        int a, b;
        bool meet;
    } cases[] = {
        {ARROW, ENEMY, true},       {ARROW, ARROW_STOP, true},   {ARROW, DEFAULT, true},
        {ENEMY, LOSING_ZONE, true}, {CROWD, GATE, true},         {CROWD, TRAP, true},
        {ARROW, CROWD, false},      {ARROW, GATE, false},        {ARROW, TRAP, false},
        {ARROW, ARROW, false},      {ENEMY, ENEMY, false},       {ENEMY, CROWD, false},
        {CROWD, CROWD, false},      {CROWD, LOSING_ZONE, false}, {CROWD, DEFAULT, false},
        {ENEMY, TRAP, false},       {DEFAULT, DEFAULT, false},   {DEFAULT, 20, false},
    };
    GameHarness game;  // the game's content configures the world's physics
    const engine::PhysicsWorld& physics = game.world().physics();
    for (auto& c : cases) {
        // The physics world answers whether a pair is ignored, hence the negation. Both orders are
        // asked because a contact has no first and second layer.
        EXPECT_EQ(!physics.GetIgnoreLayerCollision(c.a, c.b), c.meet) << c.a << " and " << c.b;
        EXPECT_EQ(!physics.GetIgnoreLayerCollision(c.b, c.a), c.meet) << c.b << " and " << c.a;
    }
}
