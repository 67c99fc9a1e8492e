#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/content/PresentationRandom.h"

// The shards of a hit, thrown out from where the arrow struck and falling back, shrinking, over
// `duration` seconds of game time. They take the colour of the enemy that was hit (a felled enemy's
// last colour) and a pale dust colour on the road.
class HitBurst : public engine::Component {
public:
    std::vector<engine::Ref<engine::MeshRenderer>> shards;
    std::shared_ptr<engine::Material> dust;
    float duration = 0.5f;
    float speed = 4.5f;
    float gravity = 14;
    float reach = 0.8f;  // how near an enemy's body the hit must be to be its hit

    void OnEnable() override;
    void OnUpdate() override;

private:
    std::shared_ptr<engine::Material> StruckColour() const;

    PresentationRandom random_{7};
    std::vector<engine::Vector3> velocities_;
    float elapsed_ = 0;
    float size_ = 1;
};
