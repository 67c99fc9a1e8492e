/*
 * Exercises a mesh through its setters and reads back what it derives from them: normals, bounds,
 * sub-mesh lists and a version number. Many tests start from Quad(), whose four vertices and six
 * indices the later expectations count on. Vertices go in first, because triangles and per-vertex
 * channels are checked against the vertex count when they are set. The last test fixes the wording
 * of the errors and that a refused call changes nothing.
 */
#include "engine/render/Mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>

#include "tests/support/Expect.h"

using engine::Color32;
using engine::Mesh;
using engine::Vector2;
using engine::Vector3;

using test_support::ExpectNear;
using test_support::ExpectThrowsWith;

namespace {

constexpr float NEAR = 1e-6f;

// A unit quad in the z = 0 plane, wound clockwise as seen from -z.
Mesh Quad() {
    Mesh mesh;
    mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}});
    // Both triangles give the same normal. For 0, 2, 1 the edges from vertex 0 are (0, 1, 0) and
    // (1, 0, 0), and their cross product is (0, 0, -1). Swapping two indices of a triangle would
    // turn its normal round.
    mesh.SetTriangles({0, 2, 1, 2, 3, 1}, 0);
    return mesh;
}

}  // namespace

TEST(Mesh, FlatQuadNormalsFaceTheSideItIsSeenClockwiseFrom) {
    Mesh mesh = Quad();
    mesh.RecalculateNormals();
    ASSERT_EQ(mesh.normals().size(), 4u);
    for (const Vector3& n : mesh.normals()) ExpectNear(n, {0, 0, -1}, NEAR);
}

TEST(Mesh, CornerNormalsWeighFacesByAreaAcrossSubMeshes) {
    // Three faces meet at the origin, facing -x, -y and -z; the -x one is four times larger.
    Mesh mesh;
    mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 2}, {0, 2, 0}, {9, 9, 9}});
    mesh.SetSubMeshCount(2);
    // The edges of 0, 4, 5 are (0, 0, 2) and (0, 2, 0), with cross product (-4, 0, 0); the two
    // small faces give vectors of length 1. The sum at the origin is (-4, -1, -1), of length
    // sqrt(18), which holds only if the cross products are added before they are normalised and
    // both sub-meshes count.
    mesh.SetTriangles({0, 2, 1, 0, 4, 5}, 0);  // -z, then the large -x
    mesh.SetTriangles({0, 1, 3}, 1);           // -y
    mesh.RecalculateNormals();
    const auto& n = mesh.normals();
    ExpectNear(n[0], Vector3(-4, -1, -1) / std::sqrt(18.0f), NEAR);
    ExpectNear(n[1], Vector3(0, -1, -1) / std::sqrt(2.0f), NEAR);  // on the -z and -y faces
    ExpectNear(n[4], {-1, 0, 0}, NEAR);
    ExpectNear(n[6], {0, 0, 0}, NEAR);  // in no triangle
}

TEST(Mesh, TinyTrianglesStillGetUnitNormals) {
    Mesh mesh;
    // The cross product of these edges is only 1e-8 long, so a normalisation that takes short
    // vectors for zero would lose this normal.
    mesh.SetVertices({{0, 0, 0}, {0, 1e-4f, 0}, {1e-4f, 0, 0}});
    mesh.SetTriangles({0, 1, 2}, 0);
    mesh.RecalculateNormals();
    ExpectNear(mesh.normals()[0], {0, 0, -1}, NEAR);
}

TEST(Mesh, BoundsFollowTheVertices) {
    Mesh mesh;
    mesh.SetVertices({{-1, 2, 0}, {3, -2, 5}, {0, 0, 1}});
    // No RecalculateBounds call is needed after SetVertices. The corners are (-1, -2, 0) and (3,
    // 2, 5), so the centre is (1, 0, 2.5) and the extents, which are half the size, are (2, 2,
    // 2.5).
    ExpectNear(mesh.bounds().center, {1, 0, 2.5f}, NEAR);
    ExpectNear(mesh.bounds().extents, {2, 2, 2.5f}, NEAR);
    mesh.Clear();
    ExpectNear(mesh.bounds().center, {0, 0, 0}, NEAR);
    ExpectNear(mesh.bounds().extents, {0, 0, 0}, NEAR);
}

TEST(Mesh, SubMeshesKeepTheirOwnTriangleLists) {
    Mesh mesh;
    EXPECT_EQ(mesh.subMeshCount(), 1);
    mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}});
    mesh.SetSubMeshCount(3);
    mesh.SetTriangles({0, 2, 1}, 0);
    mesh.SetTriangles({2, 3, 1}, 2);
    EXPECT_EQ(mesh.GetTriangles(0), (std::vector<uint32_t>{0, 2, 1}));
    // Sub-mesh 1 was skipped on purpose: one that has been given no triangles reads as an empty
    // list and is not an error.
    EXPECT_TRUE(mesh.GetTriangles(1).empty());
    EXPECT_EQ(mesh.GetTriangles(2), (std::vector<uint32_t>{2, 3, 1}));
    mesh.SetSubMeshCount(2);
    EXPECT_EQ(mesh.subMeshCount(), 2);
    EXPECT_EQ(mesh.GetTriangles(0), (std::vector<uint32_t>{0, 2, 1}));
    // Clear empties the vertices and the triangle lists but keeps the number of sub-meshes.
    mesh.Clear();
    EXPECT_EQ(mesh.subMeshCount(), 2);
    EXPECT_TRUE(mesh.GetTriangles(0).empty());
    EXPECT_TRUE(mesh.vertices().empty());
}

TEST(Mesh, ChannelsStayInLineWithTheVertices) {
    Mesh mesh = Quad();
    mesh.SetUV({{0, 0}, {1, 0}, {0, 1}, {1, 1}});
    mesh.SetColors32(std::vector<Color32>(4, Color32(255, 0, 0, 255)));
    mesh.SetNormals({});  // none is fine
    // The same count keeps the channels; another count drops them.
    mesh.SetVertices({{0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}});
    EXPECT_EQ(mesh.uv().size(), 4u);
    // The triangles have to go first. They use index 3, so a list of three vertices would be
    // refused while they are in place.
    mesh.SetTriangles({}, 0);
    mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    EXPECT_TRUE(mesh.uv().empty());
    EXPECT_TRUE(mesh.colors32().empty());
}

TEST(Mesh, EveryChangeMovesTheVersion) {
    Mesh mesh = Quad();
    // The changes run in this order on one mesh. The channel lists hold four entries to match its
    // four vertices, so clear, which removes the vertices, has to stay last.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"vertices",
         [&] {
             mesh.SetVertices({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {2, 2, 0}});
         }},
        {"uv", [&] { mesh.SetUV(std::vector<Vector2>(4)); }},
        {"colors", [&] { mesh.SetColors32(std::vector<Color32>(4)); }},
        {"normals", [&] { mesh.SetNormals(std::vector<Vector3>(4)); }},
        {"triangles",
         [&] {
             mesh.SetTriangles({0, 1, 2}, 0);
         }},
        {"sub-mesh count", [&] { mesh.SetSubMeshCount(2); }},
        {"recalculated normals", [&] { mesh.RecalculateNormals(); }},
        {"recalculated bounds", [&] { mesh.RecalculateBounds(); }},
        {"clear", [&] { mesh.Clear(); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        uint64_t before = mesh.version();
        change();
        // The version only has to rise; a change may move it by more than one.
        EXPECT_GT(mesh.version(), before);
    }
}

TEST(Mesh, BadDataIsRefusedWithWhatAndWhere) {
    Mesh mesh = Quad();
    ExpectThrowsWith(
        [&] {
            mesh.SetTriangles({0, 1}, 0);
        },
        "Mesh::SetTriangles: sub-mesh 0 gets 2 indices, not a multiple of 3");
    ExpectThrowsWith(
        [&] {
            // Six indices pass the multiple-of-3 check, so this reaches the range check. The value
            // 4 is the first past four vertices and also happens to stand at position 4.
            mesh.SetTriangles({0, 1, 2, 3, 4, 1}, 0);
        },
        "Mesh::SetTriangles: index 4 at position 4 of sub-mesh 0 is out of range for 4 vertices");
    ExpectThrowsWith(
        [&] {
            mesh.SetTriangles({0, 1, 2}, 1);
        },
        "Mesh::SetTriangles: sub-mesh 1 out of range [0, 1)");
    ExpectThrowsWith([&] { mesh.GetTriangles(-1); }, "Mesh::GetTriangles: sub-mesh -1 out of range [0, 1)");
    ExpectThrowsWith([&] { mesh.SetUV(std::vector<Vector2>(3)); },
                     "Mesh::SetUV: 3 uvs for 4 vertices; give one per vertex or none");
    ExpectThrowsWith(
        [&] {
            // The message names the highest index in use, 3, although index 2 comes earlier in the
            // list and would not fit two vertices either.
            mesh.SetVertices({{0, 0, 0}, {1, 0, 0}});
        },
        "Mesh::SetVertices: 2 vertices, but sub-mesh 0 uses index 3");
    ExpectThrowsWith([&] { mesh.SetSubMeshCount(-1); }, "Mesh::SetSubMeshCount: the count must be >= 0");
    EXPECT_EQ(mesh.vertices().size(), 4u);  // refused changes leave the mesh as it was
    EXPECT_EQ(mesh.GetTriangles(0).size(), 6u);
}
