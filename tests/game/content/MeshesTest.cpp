/*
 * Builds the basic shapes and checks their geometry from the raw vertices, triangles, normals and
 * colours. Solids are measured against a known centre and size, and their surfaces must point away
 * from that centre. Flat pieces must face up, and a checkerboard must change colour from square to
 * square.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/math/Quaternion.h"
#include "game/content/Meshes.h"

using engine::Vector3;

TEST(Meshes, SolidsFaceOutwardsAndFillTheirSize) {
    // Away from the origin and different on each axis, so a shape that ignores its centre or mixes
    // up the axes shows.
    const Vector3 c{1, 2, 3};
    const struct {
        const char* name;
        Meshes::MeshPtr mesh;
        Vector3 size;
    } cases[] = {
        {"box", Meshes::Box({2, 1, 0.5f}, c), {2, 1, 0.5f}},
        {"cylinder", Meshes::Cylinder(0.5f, 2, c), {1, 2, 1}},
        {"tube", Meshes::Tube(0.2f, 1, c, 24), {0.4f, 1, 0.4f}},
        {"capsule", Meshes::Capsule(0.25f, 1.5f, c), {0.5f, 1.5f, 0.5f}},
        {"short capsule is a ball", Meshes::Capsule(0.5f, 0.4f, c), {1, 1, 1}},
        {"sphere", Meshes::Sphere(0.5f, c), {1, 1, 1}},
        {"merged",
         Meshes::Merge({{Meshes::Box({1, 1, 1}), engine::Matrix4x4::Translate(c)},
                        {Meshes::Sphere(0.6f, c), engine::Matrix4x4::Identity()}}),
         {1.2f, 1.2f, 1.2f}},
    };
    // The sizes follow from the arguments: a capsule of radius 0.5 can't be shorter than its two
    // round ends, so a height of 0.4 still gives a ball 1 across. In the merged case the sphere,
    // 1.2 across, reaches beyond the unit box and sets the bounds.
    for (auto& k : cases) {
        SCOPED_TRACE(k.name);
        const engine::Mesh& mesh = *k.mesh;
        EXPECT_NEAR(mesh.bounds().center.x, c.x, 1e-4f);
        EXPECT_NEAR(mesh.bounds().center.y, c.y, 1e-4f);
        EXPECT_NEAR((mesh.bounds().extents * 2 - k.size).Magnitude(), 0, 0.02f);
        const auto& v = mesh.vertices();
        const auto& t = mesh.GetTriangles(0);
        ASSERT_FALSE(t.empty());
        int faced = 0;
        for (size_t i = 0; i < t.size(); i += 3) {
            Vector3 a = v[t[i]], b = v[t[i + 1]], d = v[t[i + 2]];
            // Its length is twice the triangle's area and its direction depends on the order of
            // the corners; swapping two of them turns it round.
            Vector3 facing = Vector3::Cross(b - a, d - a);
            // An empty triangle costs a crowd of these parts for nothing.
            EXPECT_GT(facing.Magnitude(), 1e-6f) << "empty triangle " << i / 3;
            // The line from the centre to the middle of the triangle points outwards, because
            // these solids surround their centre. With the centre at the origin, the corners
            // (1,0,0), (0,1,0), (0,0,1) give the facing (1,1,1) and a positive product.
            EXPECT_GT(Vector3::Dot(facing, (a + b + d) / 3 - c), 0) << "triangle " << i / 3;
            ++faced;
        }
        EXPECT_GT(faced, 0);
        ASSERT_EQ(mesh.normals().size(), v.size());
        for (size_t i = 0; i < v.size(); ++i) {
            // A zero normal has no direction to test, so such vertices are passed over.
            if (mesh.normals()[i] != Vector3::zero()) {
                EXPECT_GT(Vector3::Dot(mesh.normals()[i], v[i] - c), 0);
            }
        }
    }
}

TEST(Meshes, FlatPiecesFaceUp) {
    const engine::Color32 dark(0, 0, 0, 255), light(255, 255, 255, 255);
    for (const auto& flat : {Meshes::Plane(2, 3), Meshes::Checkerboard(2, 3, 4, 2, dark, light)}) {
        SCOPED_TRACE(flat->name);
        // Extents are half sizes: a piece of 2 by 3 gives 1 and 1.5.
        EXPECT_NEAR(flat->bounds().extents.x, 1, 1e-5f);
        EXPECT_NEAR(flat->bounds().extents.z, 1.5f, 1e-5f);
        for (const Vector3& n : flat->normals()) EXPECT_NEAR(n.y, 1, 1e-5f);
    }
}

TEST(Meshes, CheckerboardSquaresAlternate) {
    const engine::Color32 dark(10, 10, 10, 255), light(250, 250, 250, 255);
    auto board = Meshes::Checkerboard(4, 2, 4, 2, dark, light);
    const auto& colours = board->colors32();
    ASSERT_EQ(colours.size(), board->vertices().size());
    // Each of the 4 x 2 squares has four vertices of its own. A corner shared by two squares could
    // hold only one colour, and the edge between them would blur.
    ASSERT_EQ(colours.size(), 4u * 8u);
    // Square by square, row by row: neighbours across and along differ.
    for (int square = 0; square < 8; ++square) {
        int row = square / 4, column = square % 4;
        // The first vertex of a square stands for the whole square. Square 5 is at row 1, column
        // 1, an even sum, so dark; square 3 is at row 0, column 3, so light.
        const engine::Color32& c = colours[static_cast<size_t>(square) * 4];
        EXPECT_EQ(c.r, (row + column) % 2 == 0 ? dark.r : light.r) << "square " << square;
    }
}
