/*
 * Builds the head accessories and lists them in one table, from which both the looks and the
 * template registrations are read, so the two cannot drift apart. Each builder makes a root under
 * the given parent and hangs solid parts on it. Meshes and materials are function statics: the
 * first call makes them, and later copies of the accessory share them. Changing one of these
 * materials in place would therefore change every copy worn.
 */
#include "game/content/Skins.h"

#include <memory>
#include <utility>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/render/Material.h"
#include "engine/world/World.h"
#include "game/content/Meshes.h"
#include "game/content/Parts.h"

using engine::Color;
using engine::GameObject;
using engine::Matrix4x4;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;
using engine::World;

namespace {

// Makes an opaque material outside the Palette's table, so Palette::Get does not find these names;
// the builder's static keeps it alive.
std::shared_ptr<engine::Material> Paint(const char* name, Color color, float glossiness) {
    return std::make_shared<engine::Material>(engine::Material{name, color, glossiness, false});
}

// The accessories sit on the head anchor, which is the top of the head, so they are built upwards from 0.
// Parts of one colour are merged into one mesh: every follower wears one, and each part drawn costs.
GameObject& Cap(World& world, Transform* parent) {
    // Sunny yellow: the enemies own red, and the crowd never wears it.
    static const auto YELLOW = Paint("SkinCap", Color(1.0f, 0.78f, 0.16f), 0.3f);
    // The ball is centred 0.04 below the anchor, so 0.13 of it rises above. The peak runs from z
    // 0.09 to 0.25; its inner part is buried in the ball of radius 0.17, so the two join without a
    // gap, and +z is the front.
    static const auto CAP =
        Meshes::Merge({{Meshes::Sphere(0.17f, {0, -0.04f, 0}, 8), Matrix4x4::Identity()},
                       {Meshes::Box({0.26f, 0.02f, 0.16f}, {0, -0.02f, 0.17f}), Matrix4x4::Identity()}});
    GameObject& root = world.CreateGameObject("Cap", parent);
    Parts::Solid(world, root.transform(), "Crown", CAP, YELLOW);
    return root;
}

GameObject& Crown(World& world, Transform* parent) {
    static const auto GOLD = Paint("SkinGold", Color(1.0f, 0.8f, 0.15f), 0.9f);
    static const auto EMERALD = Paint("SkinEmerald", Color(0.1f, 0.77f, 0.42f), 0.9f);
    static const auto CROWN = [] {
        std::vector<std::pair<Meshes::MeshPtr, Matrix4x4>> parts = {
            {Meshes::Cylinder(0.15f, 0.1f, {0, 0.05f, 0}, 10), Matrix4x4::Identity()}};
        // Five points stand 72 degrees apart, the first at the front. The turn is used twice: to
        // carry the offset round the ring and to turn the box itself, so that its sides follow the
        // band. The boxes reach from 0.09 to 0.17 in height and the band ends at 0.1, so they
        // overlap it by 0.01.
        for (int i = 0; i < 5; ++i) {
            Quaternion turn = Quaternion::AngleAxis(72.0f * i, Vector3::up());
            parts.emplace_back(Meshes::Box({0.05f, 0.08f, 0.05f}),
                               Matrix4x4::TRS(turn * Vector3(0, 0.13f, 0.13f), turn, Vector3::one()));
        }
        return Meshes::Merge(parts);
    }();
    static const auto GEM = Meshes::Sphere(0.03f, {}, 6);
    GameObject& root = world.CreateGameObject("Crown", parent);
    Parts::Solid(world, root.transform(), "Band", CROWN, GOLD);
    // Halfway up the band and at its radius, so about half of the gem is sunk in and the rest
    // stands out at the front.
    Parts::Solid(world, root.transform(), "Gem", GEM, EMERALD, {0, 0.05f, 0.15f});
    return root;
}

GameObject& TopHat(World& world, Transform* parent) {
    static const auto BLACK = Paint("SkinHat", Color(0.08f, 0.08f, 0.1f), 0.5f);
    static const auto RIBBON = Paint("SkinRibbon", Color(0.95f, 0.71f, 0.11f), 0.3f);
    // The brim fills heights 0 to 0.02 and the tall part 0.02 to 0.28, so one starts where the
    // other ends. A new height needs a new centre, since cylinders are placed by their middle.
    static const auto HAT =
        Meshes::Merge({{Meshes::Cylinder(0.22f, 0.02f, {0, 0.01f, 0}, 10), Matrix4x4::Identity()},
                       {Meshes::Cylinder(0.13f, 0.26f, {0, 0.15f, 0}, 10), Matrix4x4::Identity()}});
    // Slightly wider than the hat, 0.135 against 0.13, so that the ribbon lies outside the black
    // surface and is not hidden in it. It stays a separate mesh because it has its own material.
    static const auto BAND = Meshes::Cylinder(0.135f, 0.04f, {0, 0.05f, 0}, 10);
    GameObject& root = world.CreateGameObject("TopHat", parent);
    // Not "Body": the crowd's clips pose the part of that name.
    Parts::Solid(world, root.transform(), "Hat", HAT, BLACK);
    Parts::Solid(world, root.transform(), "Ribbon", BAND, RIBBON);
    return root;
}

GameObject& VikingHelmet(World& world, Transform* parent) {
    static const auto STEEL = Paint("SkinSteel", Color(0.62f, 0.64f, 0.68f), 0.9f);
    static const auto BONE = Paint("SkinHorn", Color(0.95f, 0.9f, 0.75f), 0.3f);
    static const auto DOME = Meshes::Sphere(0.18f, {}, 8);
    static const auto HORNS = [] {
        std::vector<std::pair<Meshes::MeshPtr, Matrix4x4>> parts;
        // The sign mirrors the horns: the one at x 0.2 turns by -35 degrees and the one at -0.2 by
        // 35, so their tips lean apart. Both go into one mesh, as they share a colour.
        for (float side : {-1.0f, 1.0f})
            parts.emplace_back(
                Meshes::Capsule(0.035f, 0.22f, {}, 6),
                Matrix4x4::TRS({side * 0.2f, 0.06f, 0}, Quaternion::AngleAxis(-side * 35, Vector3::forward()),
                               Vector3::one()));
        return Meshes::Merge(parts);
    }();
    GameObject& root = world.CreateGameObject("VikingHelmet", parent);
    // Lowered by 0.05, the dome of radius 0.18 rises 0.13 above the anchor and encloses the top of
    // the head.
    Parts::Solid(world, root.transform(), "Dome", DOME, STEEL, {0, -0.05f, 0});
    Parts::Solid(world, root.transform(), "Horns", HORNS, BONE);
    return root;
}

GameObject& Halo(World& world, Transform* parent) {
    static const auto GLOW = Paint("SkinHalo", Color(1.0f, 0.95f, 0.55f), 0.9f);
    // The ring is a thin, filled disc. Centred at 0.16 and 0.025 thick, it has its underside at
    // 0.1475, so it floats clear of the head.
    static const auto RING = Meshes::Cylinder(0.16f, 0.025f, {}, 12);
    GameObject& root = world.CreateGameObject("Halo", parent);
    Parts::Solid(world, root.transform(), "Ring", RING, GLOW, {0, 0.16f, 0});
    return root;
}

// Keeps an accessory's names and its builder in one row, so that a new one is added in a single
// place.
struct SkinModel {
    SkinLook look;
    engine::Templates::Builder build;
};

// The order of the rows is the order SkinLooks hands out, which is the unlocking order, so moving
// a row changes what is unlocked when. The first string of a row is the name its builder is
// registered under.
const std::vector<SkinModel>& Models() {
    static const std::vector<SkinModel> MODELS{
        {{"SkinCap", "Skin/Cap", "Skin/CapShadow"}, Cap},
        {{"SkinCrown", "Skin/Crown", "Skin/CrownShadow"}, Crown},
        {{"SkinTopHat", "Skin/TopHat", "Skin/TopHatShadow"}, TopHat},
        {{"SkinVikingHelmet", "Skin/VikingHelmet", "Skin/VikingHelmetShadow"}, VikingHelmet},
        {{"SkinHalo", "Skin/Halo", "Skin/HaloShadow"}, Halo},
    };
    return MODELS;
}

}  // namespace

// Copies the looks out of the table once, without the builders. The list is static, so the
// reference stays valid for callers to keep.
const std::vector<SkinLook>& SkinLooks() {
    static const std::vector<SkinLook> LOOKS = [] {
        std::vector<SkinLook> all;
        for (const SkinModel& model : Models()) all.push_back(model.look);
        return all;
    }();
    return LOOKS;
}

void RegisterSkinTemplates(engine::Templates& templates) {
    for (const SkinModel& model : Models()) templates.Register(model.look.templateName, model.build);
}
