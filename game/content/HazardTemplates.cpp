/*
 * Builds the bonus gates and three kinds of trap in code. Each builder creates a root under the
 * given parent, adds its controller, hangs the visible parts and colliders beneath, and then
 * points the controller at the parts it works with. The layer is applied to the whole tree as the
 * last step, so a part added after that call would miss it. The guillotine and the saw share one
 * root setup with a start zone and an end marker for the moving part, while the spikes have three
 * sets of different widths instead.
 */
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/world/World.h"
#include "game/content/GateSign.h"
#include "game/content/Layers.h"
#include "game/content/Meshes.h"
#include "game/content/Palette.h"
#include "game/content/Parts.h"
#include "game/content/TemplateBuilders.h"
#include "game/hazards/BonusController.h"
#include "game/hazards/GuillotineController.h"
#include "game/hazards/SawController.h"
#include "game/hazards/SpikesController.h"
#include "game/player/MoveAlongCurveController.h"

using engine::GameObject;
using engine::Matrix4x4;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;
using engine::World;

namespace TemplateBuilders {

namespace {

constexpr float GATE_HEIGHT = 3;
constexpr float GATE_DEPTH = 1;
constexpr float POST = 0.2f;
constexpr float PANEL_DEPTH = 3;
// A trap's zone covers the trap and the crowd that runs up to this far behind the leader.
constexpr float ZONE_BEHIND = 12;
constexpr float ZONE_AHEAD = 2;
constexpr float ZONE_WIDTH = 11;
constexpr float ZONE_HEIGHT = 4;

// Size and centre are relative to the object, so the same call serves a zone set off from its root
// and a box centred on a blade.
engine::BoxCollider& AddBox(GameObject& object, const Vector3& size, const Vector3& center, bool trigger) {
    auto& box = object.AddComponent<engine::BoxCollider>();
    box.SetSize(size);
    box.center = center;
    box.isTrigger = trigger;
    return box;
}

// A stand of alternating red and white blocks, bottom up.
void Stand(World& world, Transform& parent, const Vector3& foot, float height, float width) {
    constexpr int BLOCKS = 4;
    // Block i is centred i + 0.5 blocks above the foot. A stand 4.2 high has blocks of 1.05,
    // centred at 0.525, 1.575, 2.625 and 3.675.
    float block = height / BLOCKS;
    for (int i = 0; i < BLOCKS; ++i)
        Parts::Solid(world, parent, "Stand", Meshes::Box({width, block, width}),
                     Palette::Get(i % 2 == 0 ? "StandRed" : "StandWhite"),
                     foot + Vector3(0, block * (static_cast<float>(i) + 0.5f), 0));
}

// A moving trap's root: its controller, its place on the track and the zone that the leader enters to
// start it.
template <class Trap>
Trap& TrapRoot(GameObject& root) {
    auto& trap = root.AddComponent<Trap>();
    trap.moveAlongCurveController = &root.AddComponent<MoveAlongCurveController>();
    // The depth is 14 and the centre lies at z = 2 - 7 = -5, so the zone runs from -12 to 2.
    // Centring it at half its height puts its floor level with the root.
    float depth = ZONE_BEHIND + ZONE_AHEAD;
    trap.trapActivator =
        &AddBox(root, {ZONE_WIDTH, ZONE_HEIGHT, depth}, {0, ZONE_HEIGHT / 2, ZONE_AHEAD - depth / 2}, true);
    return trap;
}

}  // namespace

Builder Bonus(BonusType type) {
    // The type is captured by value because the builder is called after Bonus has returned.
    return [type](World& world, Transform* parent) -> GameObject& {
        const float width = BonusController::GATE_WIDTH;
        GameObject& root = world.CreateGameObject("Bonus", parent);
        auto& bonus = root.AddComponent<BonusController>();
        bonus.bonusType = type;
        bonus.moveAlongCurveController = &root.AddComponent<MoveAlongCurveController>();
        // The trigger sits on the root, so it serves the gate and the panel alike, and the scaling
        // of those children in GateSign's pop leaves it alone.
        bonus.ColliderComponent =
            &AddBox(root, {width, GATE_HEIGHT, GATE_DEPTH}, {0, GATE_HEIGHT / 2, 0}, true);

        GameObject& gate = Parts::Child(world, root.transform(), "Gate");
        for (float side : {-1.0f, 1.0f})
            Parts::Solid(world, gate.transform(), "Post", Meshes::Box({POST, GATE_HEIGHT, POST}),
                         Palette::Get("GatePost"), {side * width / 2, GATE_HEIGHT / 2, 0});
        // One post thickness wider than the gate, so the beam's ends are flush with the posts'
        // outer faces.
        Parts::Solid(world, gate.transform(), "Beam", Meshes::Box({width + POST, POST, POST}),
                     Palette::Get("GatePost"), {0, GATE_HEIGHT, 0});
        GameObject& body =
            Parts::Solid(world, gate.transform(), "Body", Meshes::Box({width, GATE_HEIGHT - POST, 0.08f}),
                         Palette::Get("GateAdd"), {0, (GATE_HEIGHT - POST) / 2, 0});
        // A round sign above the beam with the gate's icon drawn on it, and the number on the gate.
        GameObject& icon = Parts::Solid(
            world, gate.transform(), "Icon", Meshes::Cylinder(0.7f, 0.06f, {}, 20), Palette::Get("IconHand"),
            {0, GATE_HEIGHT + 0.85f, 0}, Quaternion::AngleAxis(90, Vector3::right()));
        auto& iconImage = icon.AddComponent<engine::WorldImage>();
        iconImage.worldHeight = 1.05f;
        iconImage.offset = {0, 0, -0.1f};
        auto& number = Parts::Child(world, gate.transform(), "Number").AddComponent<engine::WorldText>();
        number.transform().SetLocalPosition({0, GATE_HEIGHT * 0.5f, 0});
        number.worldHeight = 1.5f;
        // The word of a gate without a number, at the number's place; over the road for a panel.
        auto& word = Parts::Child(world, root.transform(), "Word").AddComponent<engine::WorldText>();
        // The word hangs on the root, not on the gate, so it still shows when only the panel is
        // active. GateSign sets the final height and text at its start.
        word.transform().SetLocalPosition({0, GATE_HEIGHT * 0.5f, 0});
        word.worldHeight = 1.3f;
        root.AddComponent<GateSign>().word = &word;
        // The surface lies at 0.02 and GateSign centres its chevrons at 0.04, which keeps the
        // layers from sharing one plane.
        GameObject& panel = Parts::Child(world, root.transform(), "Panel");
        GameObject& surface = Parts::Solid(world, panel.transform(), "Surface",
                                           Meshes::Plane(BonusController::PANEL_WIDTH, PANEL_DEPTH),
                                           Palette::Get("PanelSpeed"), {0, 0.02f, 0});

        // GateSign reads these fields from the controller for its word, chevrons and pop, so they
        // have to be filled in before its start.
        bonus.GateMode = &gate;
        bonus.PanelMode = &panel;
        bonus.meshRenderer = body.GetComponent<engine::MeshRenderer>();
        bonus.planeRenderer = surface.GetComponent<engine::MeshRenderer>();
        bonus.IconPlane = icon.GetComponent<engine::MeshRenderer>();
        bonus.iconImage = &iconImage;
        bonus.textLabel = &number;
        // The builder doesn't choose a look from the type. The controller receives the whole set
        // of materials, and the body merely begins with the add one.
        bonus.AddArchersMaterial = Palette::Get("GateAdd");
        bonus.MultiplyArchersMaterial = Palette::Get("GateMultiply");
        bonus.ArrowUpgradeMaterial = Palette::Get("GateArrowUpgrade");
        bonus.ShootForAlliesMaterial = Palette::Get("GateShootForAllies");
        bonus.SpeedMaterial = Palette::Get("PanelSpeed");
        bonus.SlowMaterial = Palette::Get("PanelSlow");
        bonus.IconMaterialHand = Palette::Get("IconHand");
        bonus.IconMaterialArrow = Palette::Get("IconArrow");
        bonus.IconMaterialGreen = Palette::Get("IconGreen");
        Parts::SetLayerTree(root, Layers::GATE);
        return root;
    };
}

GameObject& Guillotine(World& world, Transform* parent) {
    constexpr float BLADE_WIDTH = 3;
    constexpr float BLADE_HEIGHT = 0.8f;
    constexpr float TOP = 4.2f;
    GameObject& root = world.CreateGameObject("Guillotine", parent);
    auto& trap = TrapRoot<GuillotineController>(root);
    GameObject& frame = Parts::Child(world, root.transform(), "Frame");
    // The stands are centred 1.8 from the middle, so their inner faces at 1.65 clear the blade's
    // edges at 1.5. The beam, 3.9 long, ends flush with their outer faces at 1.95.
    for (float side : {-1.0f, 1.0f})
        Stand(world, frame.transform(), {side * (BLADE_WIDTH / 2 + 0.3f), 0, 0}, TOP, 0.3f);
    Parts::Solid(world, frame.transform(), "Beam", Meshes::Box({BLADE_WIDTH + 0.9f, 0.3f, 0.3f}),
                 Palette::Get("StandRed"), {0, TOP + 0.15f, 0});
    // The blade rests high and drops to the road.
    GameObject& blade =
        Parts::Solid(world, root.transform(), "Blade", Meshes::Box({BLADE_WIDTH, BLADE_HEIGHT, 0.12f}),
                     Palette::Get("Metal"), {0, TOP - BLADE_HEIGHT / 2, 0});
    // On the blade itself, so it moves along with it, and thicker than what is seen: 0.3 against
    // 0.12.
    AddBox(blade, {BLADE_WIDTH, BLADE_HEIGHT, 0.3f}, {}, false);
    // An empty child marks the end of the drop. At half the blade's height, a blade centred there
    // has its lower edge level with the root; it starts centred at 3.8.
    GameObject& down = Parts::Child(world, root.transform(), "BladeDown", {0, BLADE_HEIGHT / 2, 0});

    trap.StaticPart = &frame;
    trap.MovablePart = &blade;
    trap.destinationMovement = &down.transform();
    Parts::SetLayerTree(root, Layers::TRAP);
    return root;
}

GameObject& Saw(World& world, Transform* parent) {
    constexpr float RADIUS = 0.9f;
    constexpr float TRAVEL = 2.8f;  // either side of the centre line
    // The disc is turned to face along the track, and the hub, 0.2 deep against 0.08, stands out
    // on both sides. Saws share this one mesh.
    static const Meshes::MeshPtr DISC = Meshes::Merge(
        {{Meshes::Cylinder(RADIUS, 0.08f, {}, 12), Matrix4x4::Rotate(Quaternion::Euler(90, 0, 0))},
         {Meshes::Box({0.25f, 0.25f, 0.2f}), Matrix4x4::Identity()}});
    GameObject& root = world.CreateGameObject("Saw", parent);
    auto& trap = TrapRoot<SawController>(root);
    GameObject& frame = Parts::Child(world, root.transform(), "Frame");
    for (int i = 0; i < 6; ++i) {
        // The rail is 6.6 long in six pieces of 1.1, with centres from -2.75 to 2.75. Its ends at
        // 3.3 either side lie 0.5 beyond the centre of the saw at its turning points.
        float x = -TRAVEL - 0.5f + (2 * TRAVEL + 1) * (static_cast<float>(i) + 0.5f) / 6;
        Parts::Solid(world, frame.transform(), "Rail", Meshes::Box({(2 * TRAVEL + 1) / 6, 0.2f, 0.3f}),
                     Palette::Get(i % 2 == 0 ? "StandRed" : "StandWhite"), {x, 0.1f, 0});
    }
    // The saw stands upright across the track and travels from one side of the road to the other.
    GameObject& saw =
        Parts::Solid(world, root.transform(), "Blade", DISC, Palette::Get("Metal"), {-TRAVEL, RADIUS, 0});
    // A square of 1.35 stands in for a disc 1.8 across: the rim sticks out at the top, bottom and
    // sides, while the corners, about 0.95 from the centre, reach just past it.
    AddBox(saw, {1.5f * RADIUS, 1.5f * RADIUS, 0.2f}, {}, false);
    // Same height as the saw's start, so only x differs and the path between the two is level.
    GameObject& end = Parts::Child(world, root.transform(), "SawEnd", {TRAVEL, RADIUS, 0});

    trap.StaticPart = &frame;
    trap.MovablePart = &saw;
    trap.destinationMovement = &end.transform();
    Parts::SetLayerTree(root, Layers::TRAP);
    return root;
}

GameObject& Spikes(World& world, Transform* parent) {
    constexpr float SPACING = 0.5f;
    constexpr float HEIGHT = 0.5f;
    constexpr float DEPTH = 1.5f;
    constexpr const char* NAMES[3] = {"OneSpike", "TwoSpike", "ThreeSpike"};
    // Sets of spikes 2, 4 and 6 units across the road.
    auto width = [](int set) { return 2.0f * static_cast<float>(set + 1); };
    // The lambda runs at once, and only on the first call, so it can capture `width` by reference;
    // later spikes reuse the three meshes.
    static const std::vector<Meshes::MeshPtr> MESHES = [&] {
        std::vector<Meshes::MeshPtr> made;
        for (int set = 0; set < 3; ++set) {
            std::vector<std::pair<Meshes::MeshPtr, Matrix4x4>> points;
            // Points start half a spacing in from the edges. The set 2 wide has x at -0.75, -0.25,
            // 0.25 and 0.75 and z at -0.5, 0 and 0.5, which makes 12 points; the wider sets have
            // 24 and 36.
            for (float x = -width(set) / 2 + SPACING / 2; x < width(set) / 2; x += SPACING)
                for (float z = -DEPTH / 2 + SPACING / 2; z < DEPTH / 2; z += SPACING)
                    points.emplace_back(Meshes::Capsule(0.07f, HEIGHT, {x, HEIGHT / 2, z}, 6),
                                        Matrix4x4::Identity());
            made.push_back(Meshes::Merge(points));
        }
        return made;
    }();

    GameObject& root = world.CreateGameObject("Spikes", parent);
    auto& spikes = root.AddComponent<SpikesController>();
    root.AddComponent<MoveAlongCurveController>();
    GameObject* sets[3];
    for (int set = 0; set < 3; ++set) {
        sets[set] = &Parts::Solid(world, root.transform(), NAMES[set], MESHES[set], Palette::Get("Metal"));
        Parts::Solid(world, sets[set]->transform(), "Plate", Meshes::Box({width(set), 0.06f, DEPTH}),
                     Palette::Get("StandRed"), {0, 0.03f, 0});
        AddBox(*sets[set], {width(set), HEIGHT, DEPTH}, {0, HEIGHT / 2, 0}, false);
        // All three sets are built, but only the narrowest starts active. Each has its own plate
        // and collider, so switching sets changes the look and the solid shape together.
        sets[set]->SetActive(set == 0);
    }
    spikes.OneSpike = sets[0];
    spikes.TwoSpike = sets[1];
    spikes.ThreeSpike = sets[2];
    Parts::SetLayerTree(root, Layers::TRAP);
    return root;
}

}  // namespace TemplateBuilders
