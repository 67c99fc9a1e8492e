/*
 * Builds the jointed figure that the game's crowd members are made from. Two looks, thin and
 * round, hang under one "Model" object with the same bone names below them, and a single animator
 * on that object drives both. They differ only in the torso's mesh and material. Part meshes are
 * made once, on first use, and shared by every character, so changing one through a model changes
 * it for all.
 */
#include "game/content/Characters.h"

#include "engine/math/Quaternion.h"
#include "engine/world/World.h"
#include "game/content/CrowdAnimation.h"
#include "game/content/Meshes.h"
#include "game/content/Palette.h"
#include "game/content/Parts.h"

using engine::GameObject;
using engine::Matrix4x4;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

namespace {

constexpr Vector3 HEAD_ANCHOR{0, 1.42f, 0};
constexpr float LIMB_RADIUS = 0.05f;

struct RigMeshes {
    Meshes::MeshPtr stickmanBody, jellyBody, arm, leg, bow;
};

// A part with its low-detail stand-in for the far ranks.
Meshes::MeshPtr WithLowDetail(Meshes::MeshPtr mesh, Meshes::MeshPtr lowDetail) {
    mesh->lowDetail = std::move(lowDetail);
    return mesh;
}

Meshes::MeshPtr StickmanBody(int sides) {
    return Meshes::Merge({{Meshes::Capsule(0.15f, 0.55f, {}, sides), Matrix4x4::Identity()},
                          {Meshes::Sphere(0.16f, {0, 0.45f, 0}, sides), Matrix4x4::Identity()}});
}

Meshes::MeshPtr JellyBody(int sides) {
    return Meshes::Merge({{Meshes::Sphere(0.26f, {0, 0.02f, 0}, sides), Matrix4x4::Identity()},
                          {Meshes::Sphere(0.19f, {0, 0.42f, 0}, sides), Matrix4x4::Identity()}});
}

// The mesh is moved down by half its length, so a turn of the bone swings the limb from its upper
// end. An arm of 0.45 is centred at -0.225 and ends at -0.45, which is where the bow is put.
Meshes::MeshPtr Limb(float radius, float length, int sides) {
    return Meshes::Tube(radius, length, {0, -length / 2, 0}, sides);
}

// The initialisers must keep the order of the fields in RigMeshes. All of them have the same type,
// so a swapped pair would still compile and show the wrong parts.
const RigMeshes& Shared() {
    static const RigMeshes MESHES{
        WithLowDetail(StickmanBody(8), StickmanBody(5)),
        WithLowDetail(JellyBody(8), JellyBody(5)),
        // Limbs hang from their pivots. Parts are low in polygons: a crowd is hundreds of them.
        WithLowDetail(Limb(LIMB_RADIUS, CrowdRig::ARM_LENGTH, 6), Limb(LIMB_RADIUS, CrowdRig::ARM_LENGTH, 3)),
        WithLowDetail(Limb(LIMB_RADIUS * 1.3f, CrowdRig::LEG_LENGTH, 6),
                      Limb(LIMB_RADIUS * 1.3f, CrowdRig::LEG_LENGTH, 3)),
        // Across the bow arm, so that it stands upright when the arm is held out.
        Meshes::Merge(
            {{Meshes::Tube(0.015f, 0.6f, {}, 4),
              Matrix4x4::TRS({0, -CrowdRig::ARM_LENGTH, 0}, Quaternion::Euler(90, 0, 0), Vector3::one())}}),
    };
    return MESHES;
}

// Limbs are children of the torso, so its bob and lean carry them along. The torso's renderer is
// returned, being the part that gets recoloured; the caller reaches the look itself through the
// torso's parent.
engine::BodyRenderer& BuildLook(engine::World& world, Transform& model, const char* name,
                                Meshes::MeshPtr body, std::shared_ptr<engine::Material> bodyMaterial,
                                const std::shared_ptr<engine::Material>& limbs) {
    const RigMeshes& meshes = Shared();
    GameObject& look = Parts::Child(world, model, name);
    GameObject& torso = Parts::Child(world, look.transform(), CrowdRig::BODY, CrowdRig::BODY_REST);
    auto& renderer = torso.AddComponent<engine::BodyRenderer>();
    renderer.sharedMesh = std::move(body);
    renderer.SetMaterial(std::move(bodyMaterial));
    Transform& t = torso.transform();
    GameObject& bowArm =
        Parts::Solid(world, t, CrowdRig::ARM_LEFT, meshes.arm, limbs, CrowdRig::SHOULDER_LEFT);
    // Needs no position or bone of its own: the mesh already sits an arm's length down, and the
    // bow turns with the arm.
    Parts::Solid(world, bowArm.transform(), "Bow", meshes.bow, Palette::Get("Bow"));
    Parts::Solid(world, t, CrowdRig::ARM_RIGHT, meshes.arm, limbs, CrowdRig::SHOULDER_RIGHT);
    Parts::Solid(world, t, CrowdRig::LEG_LEFT, meshes.leg, limbs, CrowdRig::HIP_LEFT);
    Parts::Solid(world, t, CrowdRig::LEG_RIGHT, meshes.leg, limbs, CrowdRig::HIP_RIGHT);
    return renderer;
}

}  // namespace

Character BuildCharacter(engine::World& world, Transform& parent, const CharacterLooks& looks) {
    const RigMeshes& meshes = Shared();
    Character c;
    c.model = &Parts::Child(world, parent, "Model");
    Transform& model = c.model->transform();
    c.stickmanBody =
        &BuildLook(world, model, "Stickman", meshes.stickmanBody, looks.stickmanBody, looks.limbs);
    c.jellyBody = &BuildLook(world, model, "Jelly", meshes.jellyBody, looks.jellyBody, looks.limbs);
    // Relies on the torso being a direct child of the look; another object between them would make
    // these point at the wrong level.
    c.stickman = &c.stickmanBody->gameObject().transform().parent()->gameObject();
    c.jelly = &c.jellyBody->gameObject().transform().parent()->gameObject();
    c.jelly->SetActive(false);
    // Hangs from the model rather than from a look, so it stays in place whichever look is shown.
    c.head = &Parts::Child(world, model, "HeadPosition", HEAD_ANCHOR).transform();
    c.animator = &c.model->AddComponent<engine::Animator>();
    c.animator->SetController(CrowdAnimation::Controller());
    return c;
}
