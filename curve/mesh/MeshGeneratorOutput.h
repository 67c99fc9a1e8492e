#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/math/Color32.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Marrowby::Quillon {

// The lists of one generated track mesh, built on the generator thread and owned by the main thread
// once it is stored as a result. The per-vertex lists grow in step with each other.
struct MeshGeneratorOutput {
    std::vector<engine::Vector3> vertices;
    std::vector<engine::Vector2> uvs;
    std::vector<engine::Color32> colors;
    std::vector<engine::Vector3> normals;
    // Set when the display mesh should compute its normals from the triangles instead of `normals`.
    bool autoRecalculateNormals = false;
    // One triangle list per sub-mesh, three indices per triangle; absent until InitSubmeshes.
    std::optional<std::vector<std::vector<uint32_t>>> submeshes;
    int submeshCount = 0;

    // Sets the count and makes sure that many lists exist (it never removes any); returns the lists.
    std::vector<std::vector<uint32_t>>& InitSubmeshes(int numSubmeshes);
};

}  // namespace Marrowby::Quillon
