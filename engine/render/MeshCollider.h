#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace engine {

// The shape of a mesh for contacts. Data only until physics reads it.
class MeshCollider : public Component {
public:
    std::shared_ptr<Mesh> sharedMesh;
    bool convex = false;
    bool isTrigger = false;
};

}  // namespace engine
