#pragma once

#include <memory>
#include <vector>

#include "curve/geometry/Curve3D.h"
#include "curve/mesh/MeshGenerator.h"
#include "curve/mesh/MeshGeneratorData.h"
#include "curve/mesh/MeshGeneratorOutput.h"
#include "engine/render/Mesh.h"
#include "tests/curve/samplers/SamplerFixture.h"

namespace curve_test {

using Marrowby::Quillon::MeshGenerationMode;
using Marrowby::Quillon::MeshGenerator;
using Marrowby::Quillon::MeshGeneratorData;
using Marrowby::Quillon::MeshGeneratorOutput;

// Generates the component's mesh on this thread, as the generator thread would.
inline std::unique_ptr<MeshGeneratorOutput> Generate(const Curve3D& curve) {
    auto data = MeshGeneratorData::FromCurve(curve);
    return MeshGenerator::GenerateMesh(*data);
}

inline size_t Triangles(const MeshGeneratorOutput& output, int submesh) {
    return (*output.submeshes).at(static_cast<size_t>(submesh)).size() / 3;
}

// A flat tile 2 long (x from -1 to 1) and 1 wide (z), cut in two quads at x = 0: vertices
// (-1, -.5) (0, -.5) (1, -.5) (-1, .5) (0, .5) (1, .5).
inline std::shared_ptr<engine::Mesh> StripTile(bool withUVs = true) {
    auto tile = std::make_shared<engine::Mesh>();
    std::vector<Vector3> vertices;
    std::vector<engine::Vector2> uv;
    for (float z : {-0.5f, 0.5f})
        for (float x : {-1.0f, 0.0f, 1.0f}) {
            vertices.emplace_back(x, 0, z);
            uv.emplace_back((x + 1) / 2, z + 0.5f);
        }
    tile->SetVertices(vertices);
    if (withUVs) tile->SetUV(uv);
    tile->SetTriangles({0, 3, 1, 1, 3, 4, 1, 4, 2, 2, 4, 5}, 0);
    return tile;
}

}  // namespace curve_test
