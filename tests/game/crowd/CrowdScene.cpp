/*
 * Builds the small world that the crowd tests run in: a leader, a formation and a recruit pool
 * made in code on a straight level, with simple archer and recruit templates. The constructor
 * registers the templates, writes the level, boots the game, wires the objects and takes one step
 * so that they start. A test then starts play and drives the pointer or the joystick. The pointers
 * kept to the leader, its animator, the formation and the pool refer to objects in the world and
 * last only as long as those do.
 */
#include "tests/game/crowd/CrowdScene.h"

#include <stdexcept>

#include "engine/animation/Animator.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/BodyRenderer.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/JoystickWidget.h"
#include "engine/world/World.h"
#include "game/archery/ShootController.h"
#include "game/content/Layers.h"
#include "game/crowd/FakeMinionController.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelController.h"
#include "game/flow/MenuController.h"
#include "game/player/AnimationEvents.h"
#include "game/player/MoveAlongCurveController.h"
#include "game/player/PlayerAnimationController.h"

using engine::GameObject;
using engine::Transform;
using engine::World;

// Built on the first call and then shared by all models; it is const, so one model cannot change
// it for another.
std::shared_ptr<const engine::AnimatorController> TestCrowdAnimator() {
    static const std::shared_ptr<const engine::AnimatorController> CONTROLLER = [] {
        auto c = std::make_shared<engine::AnimatorController>("TestCrowd");
        c->AddParameter(PlayerAnimationController::STATE, PlayerAnimationController::STANDING);
        // Idle and Run have the same length and the same event time, so either one shoots once
        // every 0.9 seconds, 0.4 into the loop.
        for (const char* name : {"Idle", "Run"}) {
            engine::AnimationClip clip(name, 0.9f, true);
            clip.AddEvent(0.4f, AnimationEvents::SHOOT_EVENT);
            c->AddState(name, std::move(clip));
        }
        // Plays once and carries no event, so a stopped model does not shoot. No transition leads
        // here; the state has to be entered by name.
        c->AddState(PlayerAnimationController::STOP_STATE, engine::AnimationClip("Stop", 1, false));
        c->AddAnyStateTransition("Run", PlayerAnimationController::STATE, engine::AnimatorCondition::Equals,
                                 PlayerAnimationController::RUNNING);
        c->AddAnyStateTransition("Idle", PlayerAnimationController::STATE, engine::AnimatorCondition::Equals,
                                 PlayerAnimationController::STANDING);
        return c;
    }();
    return CONTROLLER;
}

namespace {

// An animated model with the crowd's animation component and event receiver, as a child of `parent`.
PlayerAnimationController& Model(World& world, Transform& parent) {
    GameObject& model = world.CreateGameObject("Model", &parent);
    auto& animator = model.AddComponent<engine::Animator>();
    animator.SetController(TestCrowdAnimator());
    auto& animation = model.AddComponent<PlayerAnimationController>();
    animation.anim = &animator;
    model.AddComponent<AnimationEvents>();
    return animation;
}

// Makes an archer with just the parts its controller refers to. The signature is the one templates
// are registered with: it builds under `parent` and returns the root.
GameObject& Archer(World& world, Transform* parent) {
    GameObject& root = world.CreateGameObject("Archer", parent);
    root.SetLayer(Layers::CROWD);
    auto& minion = root.AddComponent<MinionMovementController>();
    minion.maxXOffset = 4.5f;
    minion.moveAlongCurveController = &root.AddComponent<MoveAlongCurveController>();
    auto& collider = root.AddComponent<engine::SphereCollider>();
    collider.SetRadius(0.3f);
    minion.MainCollider = &collider;
    auto& body = root.AddComponent<engine::Rigidbody>();
    body.isKinematic = true;

    GameObject& target = world.CreateGameObject("Target", &root.transform());
    minion.TargetPosition = &target.transform();
    minion.targetMoveAlongCurveController = &target.AddComponent<MoveAlongCurveController>();
    // The line gets an object of its own, because a dying archer's line is switched off while its
    // body stays in place.
    GameObject& line = world.CreateGameObject("Line", &root.transform());
    minion.lineRenderer = &line.AddComponent<engine::LineRenderer>();

    auto& shooter = root.AddComponent<ShootController>();
    shooter.ShootPosition = &root.transform();
    shooter.EndPosition = &target.transform();
    // The shooter and the controller must hold the same line, or hiding it through one would leave
    // the other's visible.
    shooter.lineRenderer = minion.lineRenderer;
    minion.shootController = &shooter;

    minion.anim = Model(world, root.transform()).anim;
    minion.HeadPosition = &world.CreateGameObject("Head", &root.transform()).transform();
    // The skins are empty objects: which look is worn can be read only from which of the two is
    // active.
    minion.StickmanSkin = &world.CreateGameObject("Stickman", &root.transform());
    minion.JellySkin = &world.CreateGameObject("Jelly", &root.transform());
    return root;
}

// Like the game's own recruit it has two body renderers and no collider, and a scale above 1.
GameObject& Recruit(World& world, Transform* parent) {
    GameObject& root = world.CreateGameObject("Recruit", parent);
    auto& recruit = root.AddComponent<FakeMinionController>();
    recruit.moveAlongCurveController = &root.AddComponent<MoveAlongCurveController>();
    recruit.minionScale = 1.5f;
    recruit.minionMaterial = std::make_shared<engine::Material>(engine::Material{.name = "crowd"});
    for (const char* name : {"Body", "Head"})
        recruit.skinnedMeshRenderers.emplace_back(
            &world.CreateGameObject(name, &root.transform()).AddComponent<engine::BodyRenderer>());
    return root;
}

}  // namespace

CrowdScene::CrowdScene() : CrowdScene(Options{}) {}

namespace {

// A key is stored only when its option is on, so an option left off looks like a player who never
// had the key, not like a stored 0. The base class needs the map before this class has any
// members, hence a free function.
std::map<std::string, engine::StoreValue> Stored(const CrowdScene::Options& options) {
    std::map<std::string, engine::StoreValue> stored;
    if (options.tutorialSeen) stored[GameManager::TUTORIAL] = 1;
    if (options.jelly) stored[LevelController::JELLY_SKIN] = 1;
    return stored;
}

}  // namespace

// Templates and level come before Boot, so that both are in place when the game starts up.
CrowdScene::CrowdScene(const Options& options) : GameHarness(Stored(options)) {
    World& w = world();
    w.templates().Register(ARCHER, Archer);
    w.templates().Register(RECRUIT, Recruit);
    WriteLevel(1, StraightLevel(options.trackLength));
    Boot();

    // All components are added and wired within one Construct block, and they start only in the
    // step after it, when no reference is still unset.
    w.Construct([&] {
        // The leader's target stands on its own in the world, whereas an archer's is a child of
        // the archer.
        GameObject& target = w.CreateGameObject("LeaderTarget");
        GameObject& object = w.CreateGameObject("Leader");
        object.SetLayer(Layers::CROWD);
        auto& leader = object.AddComponent<PlayerNavigationController>();
        leader.playerSpeed = 6;
        leader.distanceAlongCurve = options.leaderDistance;
        leader.distanceToTarget = 12;
        leader.XOffset = 4.5f;
        leader.target = &target.transform();
        leader.targetMoveAlongCurveController = &target.AddComponent<MoveAlongCurveController>();
        leader.moveAlongCurveController = &object.AddComponent<MoveAlongCurveController>();
        object.AddComponent<engine::SphereCollider>().SetRadius(0.4f);
        object.AddComponent<engine::Rigidbody>().useGravity = false;
        auto& shooter = object.AddComponent<ShootController>();
        shooter.ShootPosition = &object.transform();
        shooter.EndPosition = &target.transform();
        shooter.SetShootingValues(1.5f, 0.6f, 0.25f);
        leader.shootController = &shooter;
        PlayerAnimationController& model = Model(w, object.transform());
        // The tag goes on the model, where the event receiver is, not on the leader's root.
        model.gameObject().tag = AnimationEvents::PLAYER_TAG;
        leader.playerAnimationController = &model;
        leaderAnimator_ = model.anim;
        leader.StickmanSkin = &w.CreateGameObject("Stickman", &object.transform());
        leader.JellySkin = &w.CreateGameObject("Jelly", &object.transform());
        leader_ = &leader;

        auto& formation = w.CreateGameObject("Formation").AddComponent<ArchersFormationController>();
        // A template name, which is why the archer had to be registered first.
        formation.MinionPrefab = ARCHER;
        formation.maxMinions = options.maxMinions;
        formation_ = &formation;

        auto& pool = w.CreateGameObject("RecruitPool").AddComponent<FakeMinionPool>();
        pool.FakeMinionPrefab = RECRUIT;
        // The limit is set inside the block as well, so the pool knows its size before it starts.
        pool.maxFakeMinions = options.maxFakeMinions;
        pool_ = &pool;
    });
    Step();  // the new objects start
}

// Needs the start menu to be active, as it is after construction.
void CrowdScene::StartPlay() {
    world().FindFirstActive<MenuController>()->TapDownStartPlay();
}

// Must follow StartPlay. From the first call on, the finger widget stays off for this joystick, so
// the pointer no longer moves it and the value a test sets remains.
engine::Joystick& CrowdScene::joystick() {
    auto* control = world().FindFirstActive<engine::Joystick>();
    if (!control) throw std::logic_error("CrowdScene::joystick: no active joystick; start play first");
    // Tests set the value directly, so the finger widget on the same object must not overwrite it.
    if (auto* widget = control->GetComponent<engine::JoystickWidget>()) widget->SetEnabled(false);
    return *control;
}

// The pointer is still down afterwards, so later steps go on running until Release.
void CrowdScene::Hold(int frames) {
    SetPointer(true);
    Step(frames);
}

// The step between the two calls is the single frame in which the game sees the finger lift.
void CrowdScene::Release() {
    SetPointer(false);
    Step();
    SetPointer(false);  // released in that frame only
}

// The index is a place in the formation's current list, so after a death it may name another
// archer. A test that follows one archer through its death should take the reference beforehand.
MinionMovementController& CrowdScene::Follower(size_t index) {
    return *formation_->Minions.at(index);
}
