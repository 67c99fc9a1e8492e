#pragma once

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/render/Material.h"
#include "game/content/Meshes.h"

namespace engine {
class World;
}

// Small builders of the templates' object trees.
namespace Parts {

// An empty child at a local position.
engine::GameObject& Child(engine::World& world, engine::Transform& parent, const std::string& name,
                          const engine::Vector3& localPosition = {});

// A child drawn with one mesh and one material.
engine::GameObject& Solid(engine::World& world, engine::Transform& parent, const std::string& name,
                          Meshes::MeshPtr mesh, std::shared_ptr<engine::Material> material,
                          const engine::Vector3& localPosition = {},
                          const engine::Quaternion& localRotation = engine::Quaternion::Identity());

// Gives the object and everything under it the physics layer.
void SetLayerTree(engine::GameObject& root, int layer);

}  // namespace Parts
