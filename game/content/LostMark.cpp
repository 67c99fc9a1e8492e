/*
 * Creates and animates the fading mark of a lost archer. Leave builds the object and hands over
 * the parts and paints that OnUpdate then changes each frame until the mark destroys itself.
 */
#include "game/content/LostMark.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/world/World.h"
#include "game/content/Meshes.h"
#include "game/content/Parts.h"

using engine::Color;
using engine::Vector3;

namespace {

constexpr Color RING(1, 1, 1, 0.85f);
constexpr Color SOUL(0.55f, 0.75f, 1, 0.7f);

// Every mark needs materials of its own, because OnUpdate changes their alpha; the meshes never
// change and are shared.
std::shared_ptr<engine::Material> Fading(const char* name, Color color) {
    return std::make_shared<engine::Material>(engine::Material{name, color, 0.6f, true});
}

}  // namespace

LostMark& LostMark::Leave(engine::World& world, const engine::Transform& where) {
    static const Meshes::MeshPtr RING_MESH = Meshes::Cylinder(0.55f, 0.03f, {}, 16);
    static const Meshes::MeshPtr SOUL_MESH = Meshes::Capsule(0.22f, 0.7f, {}, 8);
    engine::GameObject& object = world.CreateGameObject("LostMark");
    object.transform().SetPositionAndRotation(where.position(), where.rotation());
    auto& mark = object.AddComponent<LostMark>();
    mark.ringPaint_ = Fading("LostMarkRing", RING);
    mark.soulPaint_ = Fading("LostMarkSoul", SOUL);
    mark.ring_ = &Parts::Solid(world, object.transform(), "Ring", RING_MESH, mark.ringPaint_, {0, 0.06f, 0})
                      .transform();
    mark.soul_ = &Parts::Solid(world, object.transform(), "Soul", SOUL_MESH, mark.soulPaint_, {0, 0.5f, 0})
                      .transform();
    return mark;
}

void LostMark::OnUpdate() {
    elapsed_ += world().time().deltaTime;
    // A `lifeTime` of zero or less counts as finished, which also avoids the division, and the
    // mark goes at its first update.
    float t = lifeTime > 0 ? std::min(elapsed_ / lifeTime, 1.0f) : 1.0f;
    // The root makes the ring spread fastest at first: 0.6 at the start, 1.05 after a quarter of
    // the time, 1.5 at the end.
    float spread = 0.6f + 0.9f * std::sqrt(t);
    ring_->SetLocalScale({spread, 1, spread});
    soul_->SetLocalPosition({0, 0.5f + 2.2f * t, 0});
    ringPaint_->color.a = RING.a * (1 - t);
    soulPaint_->color.a = SOUL.a * (1 - t);
    if (t >= 1) world().Destroy(gameObject());
}
