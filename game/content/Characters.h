#pragma once

#include <memory>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/render/BodyRenderer.h"
#include "engine/render/Material.h"

namespace engine {
class World;
}

// The materials of a character's two looks: the body (torso and head, the part the game recolours) of
// each, and the limbs they share.
struct CharacterLooks {
    std::shared_ptr<engine::Material> stickmanBody;
    std::shared_ptr<engine::Material> jellyBody;
    std::shared_ptr<engine::Material> limbs;
};

// A crowd model as built: an animated model with the thin "Stickman" look (shown) and the round "Jelly"
// look (hidden), each with the bones of CrowdRig, and a head anchor above them.
struct Character {
    engine::GameObject* model = nullptr;  // carries the animator
    engine::Animator* animator = nullptr;
    engine::GameObject* stickman = nullptr;
    engine::GameObject* jelly = nullptr;
    engine::BodyRenderer* stickmanBody = nullptr;
    engine::BodyRenderer* jellyBody = nullptr;
    engine::Transform* head = nullptr;
};

// Builds the model as a child "Model" of `parent`, facing its forward axis, feet at its origin.
Character BuildCharacter(engine::World& world, engine::Transform& parent, const CharacterLooks& looks);
