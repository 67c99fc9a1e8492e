/*
 * Builds parts of object trees step on step: Solid starts from Child, then adds the turn, the mesh
 * and the material. The references returned are to objects made through the world, so callers can
 * go on adding to them.
 */
#include "game/content/Parts.h"

#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/world/World.h"

namespace Parts {

engine::GameObject& Child(engine::World& world, engine::Transform& parent, const std::string& name,
                          const engine::Vector3& localPosition) {
    engine::GameObject& child = world.CreateGameObject(name, &parent);
    child.transform().SetLocalPosition(localPosition);
    return child;
}

engine::GameObject& Solid(engine::World& world, engine::Transform& parent, const std::string& name,
                          Meshes::MeshPtr mesh, std::shared_ptr<engine::Material> material,
                          const engine::Vector3& localPosition, const engine::Quaternion& localRotation) {
    engine::GameObject& part = Child(world, parent, name, localPosition);
    part.transform().SetLocalRotation(localRotation);
    // Mesh and material arrive as shared pointers by value, so moving them on leaves the caller's
    // own pointer, often a static shared by many parts, intact.
    part.AddComponent<engine::MeshFilter>().mesh = std::move(mesh);
    part.AddComponent<engine::MeshRenderer>().SetMaterial(std::move(material));
    return part;
}

void SetLayerTree(engine::GameObject& root, int layer) {
    root.VisitTree(true, [layer](engine::GameObject& o) { o.SetLayer(layer); });
}

}  // namespace Parts
