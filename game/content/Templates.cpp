/*
 * Ties template names to the functions that build them. The builders here make the track, its
 * finish point and zones, the formation, the enemy cluster and the pools; those for characters,
 * gates and traps come from TemplateBuilders. The ones here share a pattern: create a root under
 * the given parent, add components, connect them by pointer and return the root. Because of those
 * pointers, a component has to be added before the one that refers to it is wired.
 */
#include "game/content/Templates.h"

#include "curve/geometry/Curve3D.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/world/World.h"
#include "game/archery/ArrowPoolController.h"
#include "game/archery/ArrowShootPool.h"
#include "game/content/FinishLine.h"
#include "game/content/Layers.h"
#include "game/content/Meshes.h"
#include "game/content/Palette.h"
#include "game/content/Parts.h"
#include "game/content/RoadDressing.h"
#include "game/content/TemplateBuilders.h"
#include "game/content/TrackScenery.h"
#include "game/crowd/ArchersFormationController.h"
#include "game/crowd/FakeMinionPool.h"
#include "game/enemies/EnemyClusterController.h"
#include "game/player/FinishPointPositionController.h"
#include "game/player/MoveAlongCurveController.h"

using engine::GameObject;
using engine::Transform;
using engine::Vector3;
using engine::World;

namespace {

// Starting points; every level sets its own.
constexpr int MAX_MINIONS = 40;
constexpr float ENEMY_SPEED = 4;

// The road: the curve builds its mesh on the generator thread and hands it to the filter (shown with the
// layers' materials) and to the collider (the ground that arrows hit).
GameObject& Track(World& world, Transform* parent) {
    GameObject& track = world.CreateGameObject("Track", parent);
    auto& curve = track.AddComponent<Marrowby::Quillon::Curve3D>();
    // The curve's pipeline holds plain pointers, so the filter, renderer and collider sit on the
    // same object as the curve. All three are set before the builder returns.
    curve.meshPipeline._filter = &track.AddComponent<engine::MeshFilter>();
    curve.meshPipeline._renderer = &track.AddComponent<engine::MeshRenderer>();
    curve.meshPipeline.collider = &track.AddComponent<engine::MeshCollider>();
    // Must sit on the track object itself, since it looks up the curve and the renderer there.
    // Adding it before the mesh exists does no harm: it waits until TrackMeshIsIn holds.
    track.AddComponent<RoadDressing>();
    track.AddComponent<TrackScenery>();
    return track;
}

GameObject& FinishPoint(World& world, Transform* parent) {
    GameObject& finish = world.CreateGameObject("FinishPoint", parent);
    auto& placement = finish.AddComponent<MoveAlongCurveController>();
    // The position controller works through the placement component beside it, so that one is
    // added first and its address passed on.
    finish.AddComponent<FinishPointPositionController>().moveAlongCurveController = &placement;
    finish.AddComponent<FinishLine>();
    return finish;
}

// An invisible trigger box across the road, placed on the track.
template <int Layer>
GameObject& Zone(World& world, Transform* parent) {
    // The box is 14 across, 6 high and 1 deep. Its centre is raised by half the height, to 3, so
    // it spans heights 0 to 6 and stands on the object's position instead of being half sunk below
    // it.
    constexpr Vector3 SIZE{14, 6, 1};
    // The name follows from the layer: LOSING_ZONE gives "LosingZone" and any other value
    // "ArrowStop", so a third kind of zone would need its own name here.
    GameObject& zone =
        world.CreateGameObject(Layer == Layers::LOSING_ZONE ? "LosingZone" : "ArrowStop", parent);
    zone.AddComponent<MoveAlongCurveController>();
    auto& box = zone.AddComponent<engine::BoxCollider>();
    box.SetSize(SIZE);
    box.center = Vector3(0, SIZE.y / 2, 0);
    box.isTrigger = true;
    zone.SetLayer(Layer);
    return zone;
}

GameObject& Formation(World& world, Transform* parent) {
    GameObject& formation = world.CreateGameObject("Formation", parent);
    // A default for a formation that no level has adjusted yet.
    formation.AddComponent<ArchersFormationController>().maxMinions = MAX_MINIONS;
    return formation;
}

GameObject& EnemyCluster(World& world, Transform* parent) {
    GameObject& root = world.CreateGameObject("EnemyCluster", parent);
    auto& cluster = root.AddComponent<EnemyClusterController>();
    cluster.speed = ENEMY_SPEED;
    // The cluster is tracked by two markers, both children of its root with their own curve
    // placement. The front one goes to the first-position field and the rear one to the cluster's
    // general field; the names in the tree are the way to tell them apart.
    cluster.firstPositionMoveAlongCurveController =
        &Parts::Child(world, root.transform(), "FrontMarker").AddComponent<MoveAlongCurveController>();
    cluster.moveAlongCurveController =
        &Parts::Child(world, root.transform(), "RearMarker").AddComponent<MoveAlongCurveController>();
    return root;
}

// Makes an object with a single pool component. It takes a name besides the world and the parent,
// so it does not fit the builder signature and is wrapped in a lambda where it is registered.
template <class Pool>
GameObject& PoolOf(World& world, Transform* parent, const char* name) {
    GameObject& pool = world.CreateGameObject(name, parent);
    pool.AddComponent<Pool>();
    return pool;
}

}  // namespace

// The strings are the contract with whoever instantiates by name: the game scene, for one, asks
// for "ArrowPool", "HitEffectPool" and "RecruitPool", so a renamed entry must be renamed there
// too. The head accessories are registered separately, by RegisterSkinTemplates.
void RegisterTemplates(engine::Templates& templates) {
    using namespace TemplateBuilders;
    templates.Register("Track", Track);
    templates.Register("FinishPoint", FinishPoint);

    templates.Register("Leader", Leader);
    templates.Register("Archer", Archer);
    templates.Register("Enemy", Enemy);
    templates.Register("Recruit", Recruit);
    templates.Register("Arrow", Arrow);
    templates.Register("HitEffect", HitEffect);
    templates.Register("Formation", Formation);
    templates.Register("EnemyCluster", EnemyCluster);
    // The return type is spelled out because a lambda would otherwise deduce a plain GameObject
    // and try to return a copy instead of the reference.
    templates.Register("ArrowPool", [](World& w, Transform* p) -> GameObject& {
        return PoolOf<ArrowPoolController>(w, p, "ArrowPool");
    });
    templates.Register("HitEffectPool", [](World& w, Transform* p) -> GameObject& {
        return PoolOf<ArrowShootPool>(w, p, "HitEffectPool");
    });
    templates.Register("RecruitPool", [](World& w, Transform* p) -> GameObject& {
        return PoolOf<FakeMinionPool>(w, p, "RecruitPool");
    });

    // Bonus is called here, at registration, and returns the builder for that type. Guillotine,
    // Saw and Spikes are builders themselves and are passed without a call.
    templates.Register("AddGate", Bonus(BonusType::AddArchers));
    templates.Register("MultiplyGate", Bonus(BonusType::MultiplyArchers));
    templates.Register("ArrowUpgradeGate", Bonus(BonusType::ArrowUpgrade));
    templates.Register("ArrowPowerUpGate", Bonus(BonusType::ArrowPowerUp));
    templates.Register("ShootForAlliesGate", Bonus(BonusType::ShootForAllies));
    templates.Register("SpeedUpPanel", Bonus(BonusType::SpeedUp));
    templates.Register("SpeedDownPanel", Bonus(BonusType::SpeedDown));
    templates.Register("Guillotine", Guillotine);
    templates.Register("Saw", Saw);
    templates.Register("Spikes", Spikes);
    // The layer is a template argument, not a parameter, so each zone is a plain function of world
    // and parent and can be registered directly.
    templates.Register("LosingZone", Zone<Layers::LOSING_ZONE>);
    templates.Register("ArrowStop", Zone<Layers::ARROW_STOP>);
}
