#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace engine {
class Transform;
class World;
}  // namespace engine

// Where an archer was lost: a ring that spreads on the road and a pale soul that rises from it, both
// fading out over `lifeTime` seconds of game time; then the mark removes itself.
class LostMark : public engine::Component {
public:
    float lifeTime = 1.6f;

    // A new mark at the place and orientation of `where`, in the scene (not under the archer, whose
    // body is removed before the mark has faded).
    static LostMark& Leave(engine::World& world, const engine::Transform& where);

    void OnUpdate() override;

private:
    engine::Transform* ring_ = nullptr;
    engine::Transform* soul_ = nullptr;
    std::shared_ptr<engine::Material> ringPaint_, soulPaint_;
    float elapsed_ = 0;
};
