/*
 * Stages a small running fight that the enemy tests can script. The Build functions assemble
 * objects from components in code; the constructor registers them as templates, writes a level
 * that names them, loads the game scene and keeps references to the controllers found there. The
 * pools are added after the load and are given their objects' template names. Templates therefore
 * have to be registered before the level loads or a pool asks for one. AddZone, AddBow and Kill
 * then change the running scene.
 */
#include "tests/game/enemies/BattleScene.h"

#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/BodyRenderer.h"
#include "engine/world/World.h"
#include "game/archery/ArrowController.h"
#include "game/archery/HitEffect.h"
#include "game/content/Layers.h"
#include "game/crowd/ArchersFormationController.h"
#include "game/crowd/FakeMinionController.h"
#include "game/flow/LevelController.h"

using engine::GameObject;
using engine::Transform;
using engine::Vector3;
using engine::World;
using Json = nlohmann::ordered_json;

namespace {

std::shared_ptr<engine::Material> NamedMaterial(const std::string& name) {
    auto material = std::make_shared<engine::Material>();
    material->name = name;
    return material;
}

// The enemy and the arrow share this setup: a body for the collision system with gravity off, so
// that it does not pull them away from where their controllers put them.
engine::Rigidbody& KinematicBody(GameObject& object) {
    auto& body = object.AddComponent<engine::Rigidbody>();
    body.isKinematic = true;
    body.useGravity = false;
    return body;
}

// Materials named "stickman0".."stickman4", "jelly0".., "dead" and "jellyDead" so that tests read the
// look by name.
GameObject& BuildEnemy(World& world, Transform* parent) {
    GameObject& root = world.CreateGameObject("Enemy", parent);
    root.SetLayer(Layers::ENEMY);
    auto& enemy = root.AddComponent<EnemyController>();
    enemy.moveAlongCurveController = &root.AddComponent<MoveAlongCurveController>();
    KinematicBody(root);
    // This is the collider that a kill switches off, reached through mainCollider. The feet
    // trigger below is separate and is not handed to the controller.
    auto& body = root.AddComponent<engine::CapsuleCollider>();
    body.SetRadius(0.3f);
    body.SetHeight(2);
    body.center = {0, 1, 0};
    enemy.mainCollider = &body;
    auto& feet = root.AddComponent<engine::SphereCollider>();
    feet.isTrigger = true;
    feet.SetRadius(0.3f);
    // Raised by its own radius, so the sphere's lowest point is at 0.3 - 0.3 = 0, level with the
    // root.
    feet.center = {0, 0.3f, 0};

    GameObject& stickman = world.CreateGameObject("Stickman", &root.transform());
    GameObject& jelly = world.CreateGameObject("Jelly", &root.transform());
    enemy.StickmanSkin = &stickman;
    enemy.JellySkin = &jelly;
    // The renderers start without a material, so an enemy whose hit points select no look is read
    // as "none" by the tests.
    enemy.stickmanSkinnedMeshRenderer = &stickman.AddComponent<engine::BodyRenderer>();
    enemy.jellySkinnedMeshRenderer = &jelly.AddComponent<engine::BodyRenderer>();
    // Each look needs both its materials here. The index runs against the hit points: an enemy
    // with 5 shows look 0, one with 1 shows look 4.
    for (int i = 0; i < EnemyController::LOOKS; ++i) {
        enemy.materials[i] = NamedMaterial("stickman" + std::to_string(i));
        enemy.jellyMaterials[i] = NamedMaterial("jelly" + std::to_string(i));
    }
    enemy.deadMaterial = NamedMaterial("dead");
    enemy.jellyDeadMaterial = NamedMaterial("jellyDead");
    return root;
}

GameObject& BuildCluster(World& world, Transform* parent) {
    GameObject& root = world.CreateGameObject("EnemyCluster", parent);
    root.AddComponent<EnemyClusterController>();
    return root;
}

GameObject& BuildLeader(World& world, Transform* parent) {
    GameObject& root = world.CreateGameObject("Leader", parent);
    root.AddComponent<PlayerNavigationController>();
    return root;
}

GameObject& BuildArrow(World& world, Transform* parent) {
    GameObject& root = world.CreateGameObject("Arrow", parent);
    root.SetLayer(Layers::ARROW);
    auto& arrow = root.AddComponent<ArrowController>();
    root.AddComponent<engine::SphereCollider>().SetRadius(0.05f);
    KinematicBody(root);
    arrow.normalArrowModel = &world.CreateGameObject("Normal", &root.transform());
    arrow.superArrowModel = &world.CreateGameObject("Super", &root.transform());
    // Hidden from the start, so a fresh arrow shows the normal model alone.
    arrow.superArrowModel->SetActive(false);
    return root;
}

GameObject& BuildHitEffect(World& world, Transform* parent) {
    GameObject& root = world.CreateGameObject("HitEffect", parent);
    // Plays longer than any flight, so that a second effect of one arrow would need a second object.
    root.AddComponent<HitEffect>().playTime = BattleScene::HIT_EFFECT_TIME;
    return root;
}

GameObject& BuildRecruit(World& world, Transform* parent) {
    GameObject& root = world.CreateGameObject("Recruit", parent);
    // The right side of an assignment is evaluated first, so the mover is already on the object
    // when the controller that points to it is added.
    root.AddComponent<FakeMinionController>().moveAlongCurveController =
        &root.AddComponent<MoveAlongCurveController>();
    return root;
}

}  // namespace

// The stored values must be in place before the scene reads them. With "tutorial" at 1 no tutorial
// is scheduled to freeze the fight midway, and only the value 1 turns the jelly look on.
BattleScene::BattleScene(const Options& options)
    : GameHarness({{"tutorial", 1}, {LevelController::JELLY_SKIN, options.jelly ? 1 : 0}}) {
    engine::Templates& templates = world().templates();
    templates.Register(ENEMY, BuildEnemy);
    templates.Register(CLUSTER, BuildCluster);
    templates.Register(LEADER, BuildLeader);
    templates.Register(ARROW, BuildArrow);
    templates.Register(HIT_EFFECT, BuildHitEffect);
    templates.Register(RECRUIT, BuildRecruit);

    // The cluster comes after its enemies, so that only its execution order makes it start first.
    Json objects = Json::array();
    // The listed order is kept in the level, and enemy(index) relies on it. For example {39, 0.8f}
    // becomes an enemy with HP 1, distanceAlongCurve 39 and xOffset 0.8.
    for (const Enemy& e : options.enemies)
        objects.push_back({{"template", ENEMY},
                           {"components",
                            {{"EnemyController",
                              {{"HP", e.HP}, {"distanceAlongCurve", e.distance}, {"xOffset", e.xOffset}}}}}});
    objects.push_back({{"template", CLUSTER},
                       {"components", {{"EnemyClusterController", {{"speed", options.clusterSpeed}}}}}});
    objects.push_back({{"template", LEADER}});
    // Level 1 is what a store without a saved level plays, so the track has to be written under
    // that number and before the load.
    WriteLevel(1, StraightLevel(options.trackLength, objects));
    LoadGameScene();
    // The game waits in its menu with time stopped. Setting the scale here lets a test's steps run
    // without pressing the start control.
    world().time().timeScale = 1;

    cluster_ = EnemyClusterController::Instance(world());
    leader_ = PlayerNavigationController::Instance(world());
    // Held as Ref, so that an enemy whose object has been deleted reads as null through enemy().
    for (EnemyController* e : world().FindAll<EnemyController>()) enemies_.emplace_back(e);

    // Each pool gets its template name and size in the same Construct call that adds it; keep the
    // two together when adding another.
    world().Construct([&] {
        auto& arrows = world().CreateGameObject("ArrowPool").AddComponent<ArrowPoolController>();
        arrows.ArrowPrefab = ARROW;
        arrows.maxArrows = options.maxArrows;
        arrows_ = &arrows;
        auto& shots = world().CreateGameObject("HitEffectPool").AddComponent<ArrowShootPool>();
        shots.ShotModel = HIT_EFFECT;
        shots.MaxShots = options.maxShots;
        shots_ = &shots;
        world().CreateGameObject("Formation").AddComponent<ArchersFormationController>().maxMinions = 10;
        auto& recruits = world().CreateGameObject("RecruitPool").AddComponent<FakeMinionPool>();
        recruits.FakeMinionPrefab = RECRUIT;
        recruits.maxFakeMinions = 1;
        recruits_ = &recruits;
    });
}

GameObject& BattleScene::AddZone(float distance, int layer) {
    GameObject& zone = world().CreateGameObject("Zone");
    zone.SetLayer(layer);
    zone.transform().SetPosition({0, 1, distance});
    auto& box = zone.AddComponent<engine::BoxCollider>();
    box.isTrigger = true;
    // Centred on the given distance, the box reaches 0.25 to either side: a zone at 30 spans 29.75
    // to 30.25 along the track, and 5.5 to each side of the middle.
    box.SetSize({11, 3, 0.5f});
    return zone;
}

ShootController& BattleScene::AddBow(Vector3 launch, Vector3 aim, float shootHeight, float arrowSpeed) {
    // The lambda spells out its reference return type; without it the type would be deduced as a
    // plain ShootController, and the bow returned would not be the one in the scene.
    ShootController& bow = world().Construct([&]() -> ShootController& {
        GameObject& archer = world().CreateGameObject("Archer");
        GameObject& from = world().CreateGameObject("ShootPosition", &archer.transform());
        GameObject& to = world().CreateGameObject("Target");
        from.transform().SetPosition(launch);
        to.transform().SetPosition(aim);
        auto& shooter = archer.AddComponent<ShootController>();
        shooter.ShootPosition = &from.transform();
        shooter.EndPosition = &to.transform();
        shooter.lineRenderer = &archer.AddComponent<engine::LineRenderer>();
        shooter.shootHeight = shootHeight;
        shooter.arrowSpeed = arrowSpeed;
        return shooter;
    });
    // The new bow draws its path during this frame. The rest of the scene advances by one frame
    // too, so a moving cluster is slightly further on afterwards.
    Step();
    return bow;
}

// The enemy's object must still exist, since enemy() gives null after its deletion and throws for
// an index beyond the list. The cluster's own figures follow only at its next update, so step once
// before reading them.
void BattleScene::Kill(size_t index) {
    enemy(index)->ReduceHP(enemy(index)->HP);
}

// A reference whose object is gone counts as not in use; it is tested before the object is asked
// for its state.
int ActiveCount(const std::vector<engine::Ref<GameObject>>& objects) {
    int count = 0;
    for (auto& object : objects)
        if (object && object->activeSelf()) ++count;
    return count;
}
