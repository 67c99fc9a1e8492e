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

std::shared_ptr<engine::Material> Paint(const char* name, Color color, float glossiness) {
    return std::make_shared<engine::Material>(engine::Material{name, color, glossiness, false});
}

// The accessories sit on the head anchor, which is the top of the head, so they are built upwards from 0.
// Parts of one colour are merged into one mesh: every follower wears one, and each part drawn costs.
GameObject& Cap(World& world, Transform* parent) {
    // Sunny yellow: the enemies own red, and the crowd never wears it.
    static const auto yellow = Paint("SkinCap", Color(1.0f, 0.78f, 0.16f), 0.3f);
    static const auto cap =
        Meshes::Merge({{Meshes::Sphere(0.17f, {0, -0.04f, 0}, 8), Matrix4x4::Identity()},
                       {Meshes::Box({0.26f, 0.02f, 0.16f}, {0, -0.02f, 0.17f}), Matrix4x4::Identity()}});
    GameObject& root = world.CreateGameObject("Cap", parent);
    Parts::Solid(world, root.transform(), "Crown", cap, yellow);
    return root;
}

GameObject& Crown(World& world, Transform* parent) {
    static const auto gold = Paint("SkinGold", Color(1.0f, 0.8f, 0.15f), 0.9f);
    static const auto emerald = Paint("SkinEmerald", Color(0.1f, 0.77f, 0.42f), 0.9f);
    static const auto crown = [] {
        std::vector<std::pair<Meshes::MeshPtr, Matrix4x4>> parts = {
            {Meshes::Cylinder(0.15f, 0.1f, {0, 0.05f, 0}, 10), Matrix4x4::Identity()}};
        for (int i = 0; i < 5; ++i) {
            Quaternion turn = Quaternion::AngleAxis(72.0f * i, Vector3::up());
            parts.emplace_back(Meshes::Box({0.05f, 0.08f, 0.05f}),
                               Matrix4x4::TRS(turn * Vector3(0, 0.13f, 0.13f), turn, Vector3::one()));
        }
        return Meshes::Merge(parts);
    }();
    static const auto gem = Meshes::Sphere(0.03f, {}, 6);
    GameObject& root = world.CreateGameObject("Crown", parent);
    Parts::Solid(world, root.transform(), "Band", crown, gold);
    Parts::Solid(world, root.transform(), "Gem", gem, emerald, {0, 0.05f, 0.15f});
    return root;
}

GameObject& TopHat(World& world, Transform* parent) {
    static const auto black = Paint("SkinHat", Color(0.08f, 0.08f, 0.1f), 0.5f);
    static const auto ribbon = Paint("SkinRibbon", Color(0.95f, 0.71f, 0.11f), 0.3f);
    static const auto hat =
        Meshes::Merge({{Meshes::Cylinder(0.22f, 0.02f, {0, 0.01f, 0}, 10), Matrix4x4::Identity()},
                       {Meshes::Cylinder(0.13f, 0.26f, {0, 0.15f, 0}, 10), Matrix4x4::Identity()}});
    static const auto band = Meshes::Cylinder(0.135f, 0.04f, {0, 0.05f, 0}, 10);
    GameObject& root = world.CreateGameObject("TopHat", parent);
    // Not "Body": the crowd's clips pose the part of that name.
    Parts::Solid(world, root.transform(), "Hat", hat, black);
    Parts::Solid(world, root.transform(), "Ribbon", band, ribbon);
    return root;
}

GameObject& VikingHelmet(World& world, Transform* parent) {
    static const auto steel = Paint("SkinSteel", Color(0.62f, 0.64f, 0.68f), 0.9f);
    static const auto bone = Paint("SkinHorn", Color(0.95f, 0.9f, 0.75f), 0.3f);
    static const auto dome = Meshes::Sphere(0.18f, {}, 8);
    static const auto horns = [] {
        std::vector<std::pair<Meshes::MeshPtr, Matrix4x4>> parts;
        for (float side : {-1.0f, 1.0f})
            parts.emplace_back(
                Meshes::Capsule(0.035f, 0.22f, {}, 6),
                Matrix4x4::TRS({side * 0.2f, 0.06f, 0}, Quaternion::AngleAxis(-side * 35, Vector3::forward()),
                               Vector3::one()));
        return Meshes::Merge(parts);
    }();
    GameObject& root = world.CreateGameObject("VikingHelmet", parent);
    Parts::Solid(world, root.transform(), "Dome", dome, steel, {0, -0.05f, 0});
    Parts::Solid(world, root.transform(), "Horns", horns, bone);
    return root;
}

GameObject& Halo(World& world, Transform* parent) {
    static const auto glow = Paint("SkinHalo", Color(1.0f, 0.95f, 0.55f), 0.9f);
    static const auto ring = Meshes::Cylinder(0.16f, 0.025f, {}, 12);
    GameObject& root = world.CreateGameObject("Halo", parent);
    Parts::Solid(world, root.transform(), "Ring", ring, glow, {0, 0.16f, 0});
    return root;
}

struct SkinModel {
    SkinLook look;
    engine::Templates::Builder build;
};

const std::vector<SkinModel>& Models() {
    static const std::vector<SkinModel> models{
        {{"SkinCap", "Skin/Cap", "Skin/CapShadow"}, Cap},
        {{"SkinCrown", "Skin/Crown", "Skin/CrownShadow"}, Crown},
        {{"SkinTopHat", "Skin/TopHat", "Skin/TopHatShadow"}, TopHat},
        {{"SkinVikingHelmet", "Skin/VikingHelmet", "Skin/VikingHelmetShadow"}, VikingHelmet},
        {{"SkinHalo", "Skin/Halo", "Skin/HaloShadow"}, Halo},
    };
    return models;
}

}  // namespace

const std::vector<SkinLook>& SkinLooks() {
    static const std::vector<SkinLook> looks = [] {
        std::vector<SkinLook> all;
        for (const SkinModel& model : Models()) all.push_back(model.look);
        return all;
    }();
    return looks;
}

void RegisterSkinTemplates(engine::Templates& templates) {
    for (const SkinModel& model : Models()) templates.Register(model.look.templateName, model.build);
}
