#pragma once

#include <memory>

#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

// The renderer of a character's body: it draws its own mesh, posed by the character's transforms, and the
// game swaps its material to recolour the character.
class BodyRenderer : public MeshRenderer {
public:
    std::shared_ptr<Mesh> sharedMesh;

    const std::shared_ptr<Mesh>& DrawnMesh() const override { return sharedMesh; }
};

}  // namespace engine
