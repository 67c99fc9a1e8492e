/*
 * Assembles the leader, archers, enemies, recruits, arrows and hit effects in code. Each builder
 * creates a root under the given parent, adds components and child parts, then hands pointers to
 * those parts to the controllers that use them and returns the root. The bow, body and model come
 * from shared helpers, so a change in a helper reaches every builder that calls it. Where a layer
 * is set for the whole tree, that comes last, once the children exist.
 */
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/world/World.h"
#include "game/archery/ArrowController.h"
#include "game/archery/HitEffect.h"
#include "game/archery/ShootController.h"
#include "game/content/Characters.h"
#include "game/content/CrowdMood.h"
#include "game/content/FallWhenDown.h"
#include "game/content/FlashPulse.h"
#include "game/content/HitBurst.h"
#include "game/content/Layers.h"
#include "game/content/Meshes.h"
#include "game/content/Palette.h"
#include "game/content/Parts.h"
#include "game/content/TemplateBuilders.h"
#include "game/crowd/FakeMinionController.h"
#include "game/crowd/MinionMovementController.h"
#include "game/enemies/EnemyController.h"
#include "game/player/AnimationEvents.h"
#include "game/player/MoveAlongCurveController.h"
#include "game/player/PlayerAnimationController.h"
#include "game/player/PlayerNavigationController.h"

using engine::GameObject;
using engine::Matrix4x4;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;
using engine::World;

namespace TemplateBuilders {

namespace {

constexpr const char* HEAD_TAG = "HeadPosition";
// The body's collider: a capsule from the feet to the top of the head.
constexpr float BODY_RADIUS = 0.3f;
constexpr float BODY_HEIGHT = 1.5f;
// Where arrows leave the bow, relative to the archer's feet.
constexpr Vector3 LAUNCH_POINT{-0.2f, 1.0f, 0.45f};
constexpr float AIM_LINE_WIDTH = 0.04f;
// Shot tuning of the leader, which the formation hands to every follower.
constexpr float SHOOT_HEIGHT = 1.5f;
constexpr float FLIGHT_TIME = 0.6f;

CharacterLooks CrowdLooks() {
    return {Palette::Get("CrowdBody"), Palette::Get("CrowdJelly"), Palette::Get("CrowdLimb")};
}

// The capsule is centred half its height up, so it spans 0 to 1.5 above the object's origin, the
// feet. Only the radius and the trigger flag vary between callers.
engine::CapsuleCollider& AddBodyCollider(GameObject& object, float radius, bool trigger) {
    auto& collider = object.AddComponent<engine::CapsuleCollider>();
    collider.SetRadius(radius);
    collider.SetHeight(BODY_HEIGHT);
    collider.center = Vector3(0, BODY_HEIGHT / 2, 0);
    collider.isTrigger = trigger;
    return collider;
}

// Moved by the game alone: contacts are reported, nothing falls.
engine::Rigidbody& AddBody(GameObject& object, bool kinematic) {
    auto& body = object.AddComponent<engine::Rigidbody>();
    body.useGravity = false;
    body.isKinematic = kinematic;
    return body;
}

// What AddArchery made, handed to the builder for wiring. The pointers do not own anything: the
// components belong to the game objects they were added to.
struct Archery {
    ShootController* shooter;
    MoveAlongCurveController* targetPlacement;
    Transform* target;
    engine::LineRenderer* line;
};

// The bow of a crowd member: the shooter with its launch point, its aim marker on the track and the
// aim line.
Archery AddArchery(World& world, GameObject& root, float targetDistance) {
    // The leader passes its aiming distance; an archer passes 0, which starts the marker at its
    // own feet.
    GameObject& target = Parts::Child(world, root.transform(), "Target", {0, 0, targetDistance});
    auto& targetPlacement = target.AddComponent<MoveAlongCurveController>();
    // A child of the root, not of the model, so the animation and the hops of CrowdMood do not
    // shift where arrows start.
    GameObject& launch = Parts::Child(world, root.transform(), "ShootPosition", LAUNCH_POINT);
    GameObject& aimLine = Parts::Child(world, root.transform(), "AimLine");
    auto& line = aimLine.AddComponent<engine::LineRenderer>();
    line.startWidth = line.endWidth = AIM_LINE_WIDTH;
    line.color = engine::Color(1, 1, 1, 0.5f);
    auto& shooter = root.AddComponent<ShootController>();
    shooter.ShootPosition = &launch.transform();
    shooter.EndPosition = &target.transform();
    shooter.lineRenderer = &line;
    return {&shooter, &targetPlacement, &target.transform(), &line};
}

// The animated model of a crowd member, which follows the touch and carries the skin anchor.
Character AddCrowdModel(World& world, GameObject& root, PlayerAnimationController*& animation) {
    Character c = BuildCharacter(world, root.transform(), CrowdLooks());
    // Handed back through the reference parameter, since Character has no field for it. Callers
    // pass in a null pointer and can use it once this returns.
    animation = &c.model->AddComponent<PlayerAnimationController>();
    // Sits on the root because it looks for FallWhenDown on its own object, but it moves only the
    // model, so the root and its collider stay where they are.
    root.AddComponent<CrowdMood>().model = &c.model->transform();
    animation->anim = c.animator;
    c.model->AddComponent<AnimationEvents>();
    c.head->gameObject().tag = HEAD_TAG;
    return c;
}

}  // namespace

// Differs from an archer in its non-kinematic body, the shot tuning set here and the tag on its
// model. It is given no FallWhenDown, so the check for the fallen in CrowdMood finds nothing on
// it.
GameObject& Leader(World& world, Transform* parent) {
    GameObject& root = world.CreateGameObject("Leader", parent);
    auto& leader = root.AddComponent<PlayerNavigationController>();
    auto& placement = root.AddComponent<MoveAlongCurveController>();
    // Free to take the crash's push, never falling by itself.
    AddBody(root, false);
    AddBodyCollider(root, BODY_RADIUS, false);
    // The distance is read from the component just added, so the navigation controller has to be
    // created before the bow.
    Archery archery = AddArchery(world, root, leader.distanceToTarget);
    archery.shooter->shootHeight = SHOOT_HEIGHT;
    archery.shooter->arrowSpeed = FLIGHT_TIME;
    PlayerAnimationController* animation = nullptr;
    Character c = AddCrowdModel(world, root, animation);
    // The tag goes on the model, the object that carries AnimationEvents, and not on the root.
    c.model->tag = AnimationEvents::PLAYER_TAG;

    leader.target = archery.target;
    leader.moveAlongCurveController = &placement;
    leader.targetMoveAlongCurveController = archery.targetPlacement;
    leader.shootController = archery.shooter;
    leader.playerAnimationController = animation;
    leader.StickmanSkin = c.stickman;
    leader.JellySkin = c.jelly;
    Parts::SetLayerTree(root, Layers::CROWD);
    return root;
}

// A follower's shot height and flight time are left at the shooter's defaults here, as the
// leader's values are handed over later.
GameObject& Archer(World& world, Transform* parent) {
    GameObject& root = world.CreateGameObject("Archer", parent);
    auto& minion = root.AddComponent<MinionMovementController>();
    auto& placement = root.AddComponent<MoveAlongCurveController>();
    AddBody(root, true);
    auto& collider = AddBodyCollider(root, BODY_RADIUS, false);
    Archery archery = AddArchery(world, root, 0);
    PlayerAnimationController* animation = nullptr;
    Character c = AddCrowdModel(world, root, animation);

    minion.moveAlongCurveController = &placement;
    minion.shootController = archery.shooter;
    minion.TargetPosition = archery.target;
    minion.targetMoveAlongCurveController = archery.targetPlacement;
    // The same capsule is given to FallWhenDown below, so both components act on one collider.
    minion.MainCollider = &collider;
    minion.anim = c.animator;
    minion.lineRenderer = archery.line;
    minion.HeadPosition = c.head;
    minion.StickmanSkin = c.stickman;
    minion.JellySkin = c.jelly;
    // The collider and the model are passed separately: the root, which holds the collider, is not
    // the object that is posed. An enemy gets the same component, but marksTheSpot is set for
    // archers alone.
    auto& fall = root.AddComponent<FallWhenDown>();
    fall.body = &collider;
    fall.model = &c.model->transform();
    fall.marksTheSpot = true;
    Parts::SetLayerTree(root, Layers::CROWD);
    return root;
}

// Has no bow, aim marker or CrowdMood, unlike the crowd's own members, and takes its model
// straight from BuildCharacter with enemy materials.
GameObject& Enemy(World& world, Transform* parent) {
    GameObject& root = world.CreateGameObject("Enemy", parent);
    auto& enemy = root.AddComponent<EnemyController>();
    auto& placement = root.AddComponent<MoveAlongCurveController>();
    AddBody(root, true);
    // Solid for the arrows; the trigger, a little wider, for the losing zones.
    auto& collider = AddBodyCollider(root, BODY_RADIUS, false);
    // A radius of 0.35 against the solid capsule's 0.3. The returned reference is dropped on
    // purpose: mainCollider and FallWhenDown below must refer to the solid one.
    AddBodyCollider(root, BODY_RADIUS + 0.05f, true);
    Character c = BuildCharacter(
        world, root.transform(),
        {Palette::EnemyBody(1, false), Palette::EnemyBody(1, true), Palette::Get("EnemyLimb")});
    // Enemies run from the start.
    c.animator->SetInteger(PlayerAnimationController::STATE, PlayerAnimationController::RUNNING);

    enemy.moveAlongCurveController = &placement;
    enemy.stickmanSkinnedMeshRenderer = c.stickmanBody;
    enemy.jellySkinnedMeshRenderer = c.jellyBody;
    enemy.StickmanSkin = c.stickman;
    enemy.JellySkin = c.jelly;
    // Index 0 is the look of 5 hit points, index 4 that of 1.
    for (int i = 0; i < EnemyController::LOOKS; ++i) {
        // Counts down as the index goes up: with five looks, i = 0 asks for 5 hit points, i = 1
        // for 4 and i = 4 for 1. Both arrays are filled with the same index, so a given strength
        // sits at the same place for either look.
        enemy.materials[i] = Palette::EnemyBody(EnemyController::LOOKS - i, false);
        enemy.jellyMaterials[i] = Palette::EnemyBody(EnemyController::LOOKS - i, true);
    }
    enemy.deadMaterial = Palette::Get("EnemyDead");
    enemy.jellyDeadMaterial = Palette::Get("EnemyJellyDead");
    enemy.mainCollider = &collider;
    enemy.CommonAnimator = c.animator;
    auto& fall = root.AddComponent<FallWhenDown>();
    fall.body = &collider;
    fall.model = &c.model->transform();
    Parts::SetLayerTree(root, Layers::ENEMY);
    return root;
}

// Gets no rigid body, collider or bow here, and its layer is not set.
GameObject& Recruit(World& world, Transform* parent) {
    // Made small, it grows to archer size as it appears.
    constexpr float START_SIZE = 0.5f;
    GameObject& root = world.CreateGameObject("Recruit", parent);
    auto& recruit = root.AddComponent<FakeMinionController>();
    auto& placement = root.AddComponent<MoveAlongCurveController>();
    Character c = BuildCharacter(world, root.transform(), CrowdLooks());
    // It runs back towards the crowd, against the track's direction.
    c.model->transform().SetLocalRotation(Quaternion::AngleAxis(180, Vector3::up()));
    // Only the model is scaled; the root keeps its full size.
    c.model->transform().SetLocalScale(Vector3::one() * START_SIZE);
    c.animator->SetInteger(PlayerAnimationController::STATE, PlayerAnimationController::RUNNING);

    // Just the two torsos. The limbs have their own material and are not in this list.
    recruit.skinnedMeshRenderers = {c.stickmanBody, c.jellyBody};
    recruit.minionMaterial = Palette::Get("CrowdBody");
    // The factor that undoes the start size: 1 / 0.5 = 2, and 0.5 times 2 is full size again. It
    // follows START_SIZE if that is changed.
    recruit.minionScale = 1 / START_SIZE;
    recruit.moveAlongCurveController = &placement;
    return root;
}

// An arrow points along its z axis: the tubes are turned 90 degrees about x to lie that way, and
// the tip is at half the length, z = 0.3. The meshes are static, so they are built for the first
// arrow and shared by all later ones.
GameObject& Arrow(World& world, Transform* parent) {
    constexpr float LENGTH = 0.6f;
    constexpr float TRAIL = 1.4f;
    // Volleys put hundreds in the air at once: few sides, but thick enough to read at a glance.
    static const Meshes::MeshPtr SHAFT =
        Meshes::Merge({{Meshes::Tube(0.045f, LENGTH, {}, 4), Matrix4x4::Rotate(Quaternion::Euler(90, 0, 0))},
                       {Meshes::Capsule(0.075f, 0.2f, {}, 4),
                        Matrix4x4::TRS({0, 0, LENGTH / 2}, Quaternion::Euler(90, 0, 0), Vector3::one())}});
    // A short streak behind the arrow, narrowing away from it: where the arrow has just been.
    static const Meshes::MeshPtr TRAIL_MESH = Meshes::Merge(
        {{Meshes::Tube(0.035f, TRAIL, {}, 4),
          Matrix4x4::TRS({0, 0, -(LENGTH + TRAIL) / 2}, Quaternion::Euler(90, 0, 0), Vector3::one())}});
    static const Meshes::MeshPtr SUPER =
        Meshes::Merge({{Meshes::Tube(0.035f, LENGTH, {}, 4), Matrix4x4::Rotate(Quaternion::Euler(90, 0, 0))},
                       {Meshes::Sphere(0.08f, {0, 0, LENGTH / 2}, 6), Matrix4x4::Identity()}});

    GameObject& root = world.CreateGameObject("Arrow", parent);
    auto& arrow = root.AddComponent<ArrowController>();
    // Solid, so that it meets the enemies' bodies; moved by its flight.
    auto& collider = root.AddComponent<engine::CapsuleCollider>();
    collider.SetRadius(0.06f);
    collider.SetHeight(LENGTH);
    // Lays the capsule along z, like the shaft.
    collider.SetDirection(2);
    AddBody(root, true);
    arrow.normalArrowModel =
        &Parts::Solid(world, root.transform(), "Normal", SHAFT, Palette::Get("ArrowShaft"));
    arrow.superArrowModel =
        &Parts::Solid(world, root.transform(), "Super", SUPER, Palette::Get("SuperArrow"));
    // Both models are built up front and the normal one starts visible, so a change of kind needs
    // no new objects.
    arrow.superArrowModel->SetActive(false);
    // The mesh is centred at z = -(0.6 + 1.4) / 2 = -1 and so runs from -1.7 to -0.3, exactly
    // where the shaft ends. It hangs from the root, so it shows with either model.
    Parts::Solid(world, root.transform(), "Trail", TRAIL_MESH, Palette::Get("ArrowTrail"));
    Parts::SetLayerTree(root, Layers::ARROW);
    return root;
}

GameObject& HitEffect(World& world, Transform* parent) {
    constexpr int SHARDS = 6;
    static const Meshes::MeshPtr FLASH = Meshes::Sphere(0.14f, {}, 8);
    static const Meshes::MeshPtr SHARD = Meshes::Box({0.13f, 0.13f, 0.13f});
    GameObject& root = world.CreateGameObject("HitEffect", parent);
    // The leading :: is needed, since inside this namespace the plain name means this function and
    // hides the component class. Flash and burst both take their timing from the component's
    // playTime, which keeps them in step when it changes.
    float playTime = root.AddComponent<::HitEffect>().playTime;
    Parts::Solid(world, root.transform(), "Flash", FLASH, Palette::Get("HitFlash"))
        .AddComponent<FlashPulse>()
        .duration = playTime * 0.6f;
    // The dust material has to be set before the loop, which passes it to each shard. All shards
    // share that one material and one mesh; the burst keeps their renderers, not the objects.
    auto& burst = root.AddComponent<HitBurst>();
    burst.duration = playTime;
    burst.dust = Palette::Get("HitDust");
    for (int i = 0; i < SHARDS; ++i)
        burst.shards.emplace_back(Parts::Solid(world, root.transform(), "Shard", SHARD, burst.dust)
                                      .GetComponent<engine::MeshRenderer>());
    return root;
}

}  // namespace TemplateBuilders
