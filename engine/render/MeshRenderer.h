#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"

namespace engine {

// Draws the mesh of the object's MeshFilter, sub-mesh i with material i of the list, while enabled and
// active.
class MeshRenderer : public Component {
public:
    std::vector<std::shared_ptr<Material>> sharedMaterials;

    // The first material, or null. It is the shared one, not a copy: changing it changes every user.
    std::shared_ptr<Material> material() const {
        return sharedMaterials.empty() ? nullptr : sharedMaterials.front();
    }
    // What it draws: the mesh of the object's MeshFilter, if any.
    virtual const std::shared_ptr<Mesh>& DrawnMesh() const {
        static const std::shared_ptr<Mesh> none;
        return filter_ ? filter_->mesh : none;
    }

    // Replaces the first material and keeps the others.
    void SetMaterial(std::shared_ptr<Material> m) {
        if (sharedMaterials.empty())
            sharedMaterials.push_back(std::move(m));
        else
            sharedMaterials.front() = std::move(m);
    }

private:
    friend class DrawRegistry;

    // The object's first MeshFilter not destroyed, as GetComponent finds it: kept by the world as
    // components come and go, since a frame asks every renderer for its mesh.
    const MeshFilter* filter_ = nullptr;
};

}  // namespace engine
