#pragma once

#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Mesh.h"

namespace Marrowby::Quillon {

// A copy of a tile mesh that the generator thread may read, and change: each request gets its own.
struct ThreadMesh {
    std::vector<int> tris;  // three indices per triangle, every sub-mesh in order
    std::vector<engine::Vector3> verts;
    std::vector<engine::Vector3> normals;
    std::vector<engine::Vector2> uv;  // channel 0
    engine::Bounds bounds;

    ThreadMesh() = default;
    // Main thread only.
    explicit ThreadMesh(const engine::Mesh& meshToCopy);
};

}  // namespace Marrowby::Quillon
