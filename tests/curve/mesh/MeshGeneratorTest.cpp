/*
 * Generates meshes from short paths with known ring counts and compares list sizes, single
 * vertices, windings, normals, texture coordinates and error messages with numbers worked out by
 * hand. Many tests index straight into the output and so depend on its layout: the rings of face
 * A, those of face B, the edge strips, then the start and end plates. For 41 rings of 8 points and
 * a partial arc these begin at 0, 328, 656 and 820. The sub-meshes follow the same order, but a
 * cylinder has one face, which moves its plates to sub-mesh 2. Reordering the generator's output
 * breaks these tests even if the surface stays the same.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "curve/geometry/Errors.h"
#include "curve/mesh/TextureLayerSettings.h"
#include "tests/curve/mesh/MeshFixture.h"

namespace {

using namespace curve_test;
using engine::Vector2;
using Marrowby::Quillon::MeshPrimaryAxis;
using Marrowby::Quillon::NotImplementedError;
using Marrowby::Quillon::TextureDirection;
using Marrowby::Quillon::TextureGenerationMode;
using Marrowby::Quillon::TextureLayerSettings;

// An absolute tolerance, far below the smallest offset checked (0.025, half the thickness), so a
// point on the wrong side of the path still fails.
constexpr float TIGHT = 1e-4f;

// Ten units along x: 41 rings at the default density.
struct OpenTrack : ::testing::Test {
    Curve3D curve;
    // The fixture is built anew for each test, so a test may change the curve freely. Within one
    // test the changes stay, and loops over modes or sizes reuse the same curve.
    void SetUp() override { OpenTen(curve); }
};

// For the tube with a partial arc, two faces of 41 x 8 give 656 vertices, the strips 4 x 41 = 164
// and two plates 32. Each face has 40 x 7 quads, or 560 triangles; the strips have 2 x 40 quads,
// or 160; the plates 2 x 7 quads, or 28. A cylinder's cut side adds 3 points per ring, 123
// vertices.
TEST(MeshGeneratorCounts, VerticesAndTrianglesPerMode) {
    struct Case {
        const char* name;
        MeshGenerationMode mode;
        bool closed;
        float arc;
        int flatPoints;
        size_t vertices;
        // The length of this list is also the expected sub-mesh count. A full arc keeps an empty
        // sub-mesh for its strips, so the plates keep their index, while a closed path has no
        // plate sub-mesh at all.
        std::vector<size_t> triangles;  // per sub-mesh
    };
    // k = 41 rings of 8 (or flatPoints) points; edge strips 4k vertices and 2 (k - 1) quads; a plate
    // 2 x 8 vertices and 7 quads; a cylinder plate 9 vertices and 8 triangles.
    const Case cases[] = {
        {"tube, partial arc",
         MeshGenerationMode::HollowTube,
         false,
         180,
         3,
         656 + 164 + 32,
         {560, 560, 160, 28}},
        {"tube, full arc", MeshGenerationMode::HollowTube, false, 360, 3, 656 + 32, {560, 560, 0, 28}},
        {"tube, closed", MeshGenerationMode::HollowTube, true, 180, 3, 656 + 164, {560, 560, 160}},
        {"strip of 3", MeshGenerationMode::Flat, false, 180, 3, 246 + 164 + 32, {160, 160, 160, 28}},
        {"strip of 2", MeshGenerationMode::Flat, false, 180, 2, 164 + 164 + 32, {80, 80, 160, 28}},
        {"extrusion", MeshGenerationMode::Extrude, false, 180, 3, 656 + 164 + 32, {560, 560, 160, 28}},
        {"extrusion, closed", MeshGenerationMode::Extrude, true, 180, 3, 656 + 164, {560, 560, 160}},
        {"cylinder, full arc", MeshGenerationMode::Cylinder, false, 360, 3, 328 + 18, {560, 0, 16}},
        {"cylinder, partial arc",
         MeshGenerationMode::Cylinder,
         false,
         180,
         3,
         328 + 123 + 18,
         {560, 160, 16}},
        {"cylinder, closed", MeshGenerationMode::Cylinder, true, 360, 3, 328, {560, 0}},
        {"no mesh", MeshGenerationMode::NoMesh, false, 180, 3, 0, {}},
        {"tiles without a tile", MeshGenerationMode::Mesh, false, 180, 3, 0, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Curve3D curve;
        if (c.closed)
            LoopTen(curve);
        else
            OpenTen(curve);
        curve.type = c.mode;
        curve.arcOfTubeSampler->constValue = c.arc;
        curve.flatPointCount = c.flatPoints;
        auto output = Generate(curve);
        EXPECT_EQ(output->vertices.size(), c.vertices);
        EXPECT_EQ(output->submeshCount, static_cast<int>(c.triangles.size()));
        // With no sub-meshes expected the loop does not run, so the NoMesh case does not touch the
        // sub-mesh list.
        for (size_t s = 0; s < c.triangles.size(); ++s)
            EXPECT_EQ(Triangles(*output, int(s)), c.triangles[s]) << s;
        // These two cases produce no vertices here, so the per-vertex lists are not checked. They
        // differ in the normals flag: tiling asks for normals to be recalculated, NoMesh does not.
        if (c.mode == MeshGenerationMode::Mesh || c.mode == MeshGenerationMode::NoMesh) {
            EXPECT_EQ(output->autoRecalculateNormals, c.mode == MeshGenerationMode::Mesh);
            continue;
        }
        EXPECT_EQ(output->uvs.size(), c.vertices);
        EXPECT_EQ(output->colors.size(), c.vertices);
        EXPECT_EQ(output->normals.size(), c.vertices);
    }
}

TEST_F(OpenTrack, AClosedLoopRepeatsItsFirstRingAtTheEnd) {
    Curve3D loop;
    LoopTen(loop);
    loop.arcOfTubeSampler->constValue = 360;
    auto output = Generate(loop);
    // A closed path has no plates and a full arc no edge strips, which leaves just the two faces.
    // The size must hold before the loop reads ring 40, at vertices 320 to 327.
    ASSERT_EQ(output->vertices.size(), 2u * 41 * 8);
    for (int j = 0; j < 8; ++j) EXPECT_VEC_NEAR(output->vertices[40 * 8 + j], output->vertices[j], TIGHT);
}

// Vertex 328 + j is the inner partner of outer vertex j. With size 0.2 and thickness 0.05 the
// inner radius is 0.2 - 0.05 = 0.15.
TEST_F(OpenTrack, RingsLieAtTheSizeAndTheThicknessBelowIt) {
    auto output = Generate(curve);
    const Vector3 start(0, 0, 0);
    for (int j = 0; j < 8; ++j) {
        EXPECT_NEAR((output->vertices[j] - start).Magnitude(), 0.2f, TIGHT) << j;
        EXPECT_NEAR((output->vertices[41 * 8 + j] - start).Magnitude(), 0.15f, TIGHT) << j;
    }
    // A half arc leaves out the half centred on the reference (up): it runs from +z over -y to -z.
    EXPECT_VEC_NEAR(output->vertices[0], Vector3(0, 0, 0.2f), TIGHT);
    EXPECT_VEC_NEAR(output->vertices[7], Vector3(0, 0, -0.2f), TIGHT);
    // Eight points divide the half circle into seven steps of about 25.7 degrees, so none lies
    // exactly at the bottom. Point 3 is half a step away from it, at y = -0.2 x cos(12.9 degrees),
    // about -0.195.
    EXPECT_LT(output->vertices[3].y, -0.19f);
}

// A negative size counts as zero. Used as it is, -1 would give a ring of radius 1 with its points
// on opposite sides, instead of eight points on the path.
TEST_F(OpenTrack, ASizeOfZeroOrBelowCollapsesTheOuterRing) {
    for (float size : {0.0f, -1.0f}) {
        SCOPED_TRACE(size);
        curve.sizeSampler->constValue = size;
        auto output = Generate(curve);
        for (int j = 0; j < 8; ++j) EXPECT_VEC_NEAR(output->vertices[j], Vector3(0, 0, 0), TIGHT);
    }
}

TEST_F(OpenTrack, AStripSpansTwiceItsSizeAroundItsCentreLine) {
    curve.type = MeshGenerationMode::Flat;
    auto output = Generate(curve);
    // Face A lies thickness / 2 above the path; its middle point on the centre line.
    EXPECT_VEC_NEAR(output->vertices[0], Vector3(0, 0.025f, -0.2f), TIGHT);
    EXPECT_VEC_NEAR(output->vertices[1], Vector3(0, 0.025f, 0), TIGHT);
    EXPECT_VEC_NEAR(output->vertices[2], Vector3(0, 0.025f, 0.2f), TIGHT);
    // Face B starts after the 41 x 3 = 123 vertices of face A, so vertex 124 is the middle point
    // of its first ring.
    EXPECT_VEC_NEAR(output->vertices[41 * 3 + 1], Vector3(0, -0.025f, 0), TIGHT);
}

TEST_F(OpenTrack, AnExtrusionFollowsItsCrossSectionAcrossThePath) {
    curve.type = MeshGenerationMode::Extrude;
    auto output = Generate(curve);
    // The default cross-section runs from (0, 0) to (0.3, 0.3); its x runs to the path's left (-z here),
    // its y up. The two faces lie thickness / 2 either side of it.
    const auto& v = output->vertices;
    const size_t back = 41 * 8;
    // The two faces are offset by equal amounts in opposite directions, so the mean of a matching
    // pair cancels the thickness and gives the cross-section point itself.
    EXPECT_VEC_NEAR((v[0] + v[back]) * 0.5f, Vector3(0, 0, 0), TIGHT);
    EXPECT_VEC_NEAR((v[7] + v[back + 7]) * 0.5f, Vector3(0, 0.3f, -0.3f), TIGHT);
    EXPECT_NEAR((v[0] - v[back]).Magnitude(), 0.05f, TIGHT);
}

// The arc counts as full only if all the values in use are 360. The constant is set to 180 beside
// keyframes at 360, and to 360 beside one at 359, to show that it has no say once keyframes are
// on.
TEST(MeshGeneratorArc, EdgeStripsForAPartialArcAndSeamsForAFullOne) {
    struct Case {
        const char* name;
        std::vector<float> keyframes;  // empty: the constant 360 or 359
        float constant;
        bool beyondTheEnd;  // one more keyframe of 359 on the closing segment of the open path
        bool partial;
    };
    const Case cases[] = {
        {"constant 360", {}, 360, false, false},
        {"constant 359", {}, 359, false, true},
        {"keyframes at 360", {360, 360}, 180, false, false},
        {"one keyframe below 360", {360, 359}, 360, false, true},
        {"a keyframe past the end of the path", {360, 360}, 360, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Curve3D curve;
        OpenTen(curve);
        auto& arc = *curve.arcOfTubeSampler;
        arc.constValue = c.constant;
        for (size_t i = 0; i < c.keyframes.size(); ++i)
            AddKeyframe(arc, curve, 2.0f + 4.0f * i, c.keyframes[i]);
        // The keyframe is added like the others and then moved to the closing segment, so the
        // sampler has to recalculate afterwards. It still makes the arc partial, although the open
        // path does not reach it.
        if (c.beyondTheEnd) {
            auto& hidden = AddKeyframe(arc, curve, 9, 359.0f);
            hidden.segmentIndex = 2;  // the closing segment, which an open path does not show
            arc.RecalculateOpenCurveOnlyPoints(*curve.positionCurve);
        }
        // Set for both kinds of case after the keyframes are added, so the table alone decides
        // whether the constant or the keyframes apply.
        arc._useKeyframes = !c.keyframes.empty();
        auto output = Generate(curve);
        EXPECT_EQ(Triangles(*output, 2) > 0, c.partial);
        // A full arc closes each ring with a repeated point, which shares one normal with the first.
        const auto& n = output->normals;
        // Points 0 and 7 are the two ends of the first ring; both faces are checked, the second
        // from vertex 328. At 359 degrees the ends almost touch, yet their normals must still
        // differ.
        const bool shared =
            (n[0] - n[7]).Magnitude() < TIGHT && (n[41 * 8] - n[41 * 8 + 7]).Magnitude() < TIGHT;
        EXPECT_EQ(shared, !c.partial);
    }
}

TEST_F(OpenTrack, TubeNormalsFaceAwayFromTheSurface) {
    curve.arcOfTubeSampler->constValue = 360;
    auto output = Generate(curve);
    // The path point of ring 20: 40 steps over ten units are 0.25 each, and 20 x 0.25 = 5. The
    // vector from here to a vertex points outwards, so the sign of the dot product tells which way
    // a normal faces.
    const Vector3 middle(5, 0, 0);
    for (int j = 0; j < 8; ++j) {
        const size_t outer = 20 * 8 + j, inner = 41 * 8 + 20 * 8 + j;
        EXPECT_NEAR(output->normals[outer].Magnitude(), 1, TIGHT);
        EXPECT_GT(Vector3::Dot(output->normals[outer], output->vertices[outer] - middle), 0) << j;
        EXPECT_LT(Vector3::Dot(output->normals[inner], output->vertices[inner] - middle), 0) << j;
    }
    EXPECT_VEC_NEAR(output->normals[0], output->normals[7], TIGHT);
}

TEST(MeshGeneratorPlates, StartAndEndPlatesFaceOutOfThePiece) {
    struct Case {
        MeshGenerationMode mode;
        // Plates follow the faces and the edge strips, hence 656 + 164 = 820 for 8 points per ring
        // and 246 + 164 = 410 for a strip of 3. A plate has 16 vertices, so the end plate begins
        // 16 later.
        size_t firstPlateVertex;
    };
    for (const Case& c :
         {Case{MeshGenerationMode::HollowTube, 656 + 164}, Case{MeshGenerationMode::Flat, 246 + 164},
          Case{MeshGenerationMode::Extrude, 656 + 164}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Curve3D curve;
        OpenTen(curve);
        curve.type = c.mode;
        auto output = Generate(curve);
        // Each plate's quads follow one winding; the end plate's is the start plate's reversed.
        const Vector3 start = output->normals[c.firstPlateVertex];
        const Vector3 end = output->normals[c.firstPlateVertex + 16];
        EXPECT_VEC_NEAR(start, Vector3(-1, 0, 0), TIGHT);
        EXPECT_VEC_NEAR(end, Vector3(1, 0, 0), TIGHT);
    }
}

TEST_F(OpenTrack, EdgeStripsJoinTheRingCornersAndFlipTheirWinding) {
    for (MeshGenerationMode mode : {MeshGenerationMode::Flat, MeshGenerationMode::Extrude}) {
        curve.type = mode;
        const int n = mode == MeshGenerationMode::Flat ? 3 : 8;
        auto output = Generate(curve);
        // Strip vertices come in pairs, one from each face, ring by ring. Side 1 takes 41 pairs
        // from the rings' first points; side 2 starts 82 vertices later with their last points.
        // They are copies of the ring vertices, so the tolerance is 0.
        const uint32_t base = 2 * 41 * n;
        EXPECT_VEC_NEAR(output->vertices[base], output->vertices[0], 0);
        EXPECT_VEC_NEAR(output->vertices[base + 1], output->vertices[41 * n], 0);
        EXPECT_VEC_NEAR(output->vertices[base + 82], output->vertices[n - 1], 0);
        const auto& strips = (*output->submeshes)[2];
        // The first quad joins the pair of ring 0, base and base + 1, to that of ring 1, base + 2
        // and base + 3. The order of the six indices fixes which way it faces.
        const std::vector<uint32_t> first(strips.begin(), strips.begin() + 6);
        if (mode == MeshGenerationMode::Flat)
            EXPECT_EQ(first, (std::vector<uint32_t>{base + 2, base + 1, base, base + 2, base + 3, base + 1}));
        else  // the extrusion's strips are flipped
            EXPECT_EQ(first, (std::vector<uint32_t>{base, base + 3, base + 2, base, base + 1, base + 3}));
        // Side 2 winds the other way round from side 1.
        const size_t side2 = strips.size() / 2;
        const std::vector<uint32_t> second(strips.begin() + side2, strips.begin() + side2 + 3);
        if (mode == MeshGenerationMode::Flat)
            EXPECT_EQ(second, (std::vector<uint32_t>{base + 82, base + 85, base + 84}));
        else
            EXPECT_EQ(second, (std::vector<uint32_t>{base + 84, base + 83, base + 82}));
    }
}

TEST_F(OpenTrack, CylinderPlatesFanToTheirCentre) {
    curve.type = MeshGenerationMode::Cylinder;
    curve.arcOfTubeSampler->constValue = 360;
    auto output = Generate(curve);
    const auto& plates = (*output->submeshes)[2];
    // Each plate has its own copy of the 8 ring points, with the centre as its ninth vertex. The
    // start plate is therefore 328 to 336 and the end plate begins at 337.
    const uint32_t s0 = 328, s1 = s0 + 9;
    ASSERT_EQ(plates.size(), 16u * 3);
    // The last triangle of each plate closes the ring: (7, centre, 0) at the start, (7, 0, centre) at the
    // end.
    EXPECT_EQ(std::vector<uint32_t>(plates.begin() + 21, plates.begin() + 24),
              (std::vector<uint32_t>{s0 + 7, s0 + 8, s0}));
    EXPECT_EQ(std::vector<uint32_t>(plates.end() - 3, plates.end()),
              (std::vector<uint32_t>{s1 + 7, s1, s1 + 8}));
    // Plates are mapped flat whatever the end layer says: a ring of radius size spans the unit square.
    curve.endTextureLayer.settings = {TextureGenerationMode::Stretch, TextureDirection::x, 1};
    // Replacing the output frees the mesh that plates refers to, so plates must not be read after
    // this line.
    output = Generate(curve);
    for (uint32_t j = 0; j < 8; ++j)
        EXPECT_NEAR((output->uvs[s0 + j] - Vector2(0.5f, 0.5f)).Magnitude(), 0.5f, TIGHT) << j;
}

// Each row gives one ring's coordinates across a strip. In the second tile case ring 2 lies 1
// along the path; divided by the width of 2 and scaled by 2 this gives 1, while the points across
// go from 0 to 2. Direction y puts the value along the path in y. Stretch ignores the scale: ring
// 10 of 40 gives 0.25 even with a scale of 5.
TEST(MeshGeneratorTexture, CoordinatesByRule) {
    struct Case {
        const char* name;
        TextureLayerSettings settings;
        int flatPoints;
        float size;
        float density;
        // The density sets how far along the path this ring lies: at 40 the rings are 0.25 apart,
        // so ring 4 is at 1; at 20 they are 0.5 apart, so ring 2 is at 1.
        int ring;  // the ring checked
        std::vector<Vector2> expected;
    };
    const Case cases[] = {
        // A strip's ring length is twice its size; rings 0.5 apart on a width of 2 advance by 0.25.
        {"tile",
         {TextureGenerationMode::Tile, TextureDirection::x, 1},
         3,
         1,
         20,
         1,
         {{0.25f, 0}, {0.25f, 0.5f}, {0.25f, 1}}},
        {"tile along y, scale 2",
         {TextureGenerationMode::Tile, TextureDirection::y, 2},
         2,
         1,
         20,
         2,
         {{0, 1}, {2, 1}}},
        {"stretch",
         {TextureGenerationMode::Stretch, TextureDirection::x, 5},
         3,
         0.2f,
         40,
         10,
         {{0.25f, 0}, {0.25f, 0.5f}, {0.25f, 1}}},
        {"stretch along y",
         {TextureGenerationMode::Stretch, TextureDirection::y, 1},
         2,
         0.2f,
         40,
         40,
         {{0, 1}, {1, 1}}},
        // Without a frame the fraction runs over n: -0.5, -0.25, 0, 0.25 of a width of 1.
        {"flat",
         {TextureGenerationMode::Flat, TextureDirection::y, 1},
         4,
         0.5f,
         40,
         4,
         {{-0.5f, 1}, {-0.25f, 1}, {0, 1}, {0.25f, 1}}},
        {"flat along x, scale 2",
         {TextureGenerationMode::Flat, TextureDirection::x, 2},
         2,
         0.5f,
         40,
         4,
         {{2, -1}, {2, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Curve3D curve;
        OpenTen(curve);
        curve.type = MeshGenerationMode::Flat;
        curve.mainTextureLayer.settings = c.settings;
        curve.flatPointCount = c.flatPoints;
        curve.sizeSampler->constValue = c.size;
        curve.vertexDensity = c.density;
        auto output = Generate(curve);
        for (size_t i = 0; i < c.expected.size(); ++i) {
            const Vector2 uv = output->uvs[c.ring * c.flatPoints + i];
            EXPECT_NEAR(uv.x, c.expected[i].x, TIGHT) << i;
            EXPECT_NEAR(uv.y, c.expected[i].y, TIGHT) << i;
        }
    }
}

TEST_F(OpenTrack, FlatEndPlatesFillTheUnitSquare) {
    curve.endTextureLayer.settings = {TextureGenerationMode::Flat, TextureDirection::x, 1};
    auto output = Generate(curve);
    // The outer points of the start plate lie on a circle of radius size around the path point.
    const size_t plate = 656 + 164;
    // Plate vertices alternate between the outer and inner face, so the step of 2 picks the outer
    // ones.
    for (size_t j = 0; j < 8; ++j)
        EXPECT_NEAR((output->uvs[plate + 2 * j] - Vector2(0.5f, 0.5f)).Magnitude(), 0.5f, TIGHT) << j;
}

TEST(MeshGeneratorErrors, BadInputNamesWhatIsWrong) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture anything; they
        // change the curve they are handed, after its path has been built.
        void (*setUp)(Curve3D&);
        // Chooses the expected exception: NotImplementedError for an enum value the generator does
        // not know, std::invalid_argument for a known mode with unusable numbers.
        bool notImplemented;
        std::string message;
    };
    const Case cases[] = {
        {"texture mode 0",
         [](Curve3D& c) { c.mainTextureLayer.settings.textureGenMode = TextureGenerationMode(0); }, true,
         "TextureGenerationMode '0' is not yet supported"},
        {"texture mode 7",
         [](Curve3D& c) { c.edgeTextureLayer.settings.textureGenMode = TextureGenerationMode(7); }, true,
         "TextureGenerationMode '7' is not yet supported"},
        {"mesh mode 9", [](Curve3D& c) { c.type = MeshGenerationMode(9); }, true,
         "MeshGenerator: mesh mode 9 is not supported"},
        {"one ring point", [](Curve3D& c) { c.ringPointCount = 1; }, false,
         "MeshGenerator: ringPointCount is 1; a ring needs at least 2 points"},
        {"one point across a strip",
         [](Curve3D& c) {
             c.type = MeshGenerationMode::Flat;
             c.flatPointCount = 1;
         },
         false, "MeshGenerator: flatPointCount is 1; a ring needs at least 2 points"},
        {"a flat tile along y",
         [](Curve3D& c) {
             c.type = MeshGenerationMode::Mesh;
             c.meshToTile = StripTile();
             // All the vertices of the tile lie at y = 0, so its extent along this axis is zero
             // and there is no length to fit to the path.
             c.meshPrimaryAxis = MeshPrimaryAxis::y;
         },
         false, "MeshGenerator: the tile mesh has no length along its main axis"},
        {"tiles that do not advance",
         [](Curve3D& c) {
             c.type = MeshGenerationMode::Mesh;
             c.meshToTile = StripTile();
             // Stretching places a single tile, so it has to be off for a second one to exist. The
             // gap of -2 then takes back at least the tile's whole length, and tile 1 gets no
             // farther than tile 0.
             c.clampAndStretchMeshToCurve = false;
             c.closeTilableMeshGap = -2;
         },
         false,
         "MeshGenerator: tile 1 reaches no farther along the path than the one before it (check "
         "closeTilableMeshGap and the size profile)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Curve3D curve;
        OpenTen(curve);
        c.setUp(curve);
        if (c.notImplemented)
            ExpectError<NotImplementedError>([&] { Generate(curve); }, c.message);
        else
            ExpectError<std::invalid_argument>([&] { Generate(curve); }, c.message);
    }
}

TEST_F(OpenTrack, AStretchedTileSpansThePathOnce) {
    curve.type = MeshGenerationMode::Mesh;
    curve.meshToTile = StripTile();
    auto output = Generate(curve);
    ASSERT_EQ(output->vertices.size(), 6u);
    // Its vertex at x = 0, half-way along it, lands half-way along the path; across, one tile unit is
    // size / (half the tile's width) = 0.4, on the path's right (-z).
    EXPECT_VEC_NEAR(output->vertices[1], Vector3(5, 0, 0.2f), TIGHT);
    // Vertex 5 is the tile's corner at x = 1, z = 0.5: the far end lands at 10, and 0.5 x 0.4 =
    // 0.2 to the right gives z = -0.2.
    EXPECT_VEC_NEAR(output->vertices[5], Vector3(10, 0, -0.2f), TIGHT);
    ASSERT_EQ(output->uvs.size(), 6u);
    EXPECT_NEAR(output->uvs[5].x, 1, TIGHT);
    // Windings are reversed.
    EXPECT_EQ(std::vector<uint32_t>((*output->submeshes)[0].begin(), (*output->submeshes)[0].begin() + 3),
              (std::vector<uint32_t>{1, 3, 0}));
}

// The scale is size over half-width, 0.5 / 0.5 = 1, so each tile covers 2 units and five are
// needed to reach the end at 9. The fifth keeps its vertices at 8 and 9, which gives 4 x 6 + 4 =
// 28 vertices and 4 x 4 + 2 = 18 triangles.
TEST(MeshGeneratorTiles, RepeatedTilesKeepTheirProportionsAndAreCutAtTheEnd) {
    Curve3D curve;
    BuildPath(curve, Polyline({{0, 0, 0}, {4.5f, 0, 0}, {9, 0, 0}}, false));
    curve.type = MeshGenerationMode::Mesh;
    curve.meshToTile = StripTile(false);
    curve.clampAndStretchMeshToCurve = false;
    curve.sizeSampler->constValue = 0.5f;  // the tile's half-width: tiles keep their own scale
    auto output = Generate(curve);
    // Tiles 0 to 3 whole, tile 4 covers 8 to 10: its two vertices at 10 and its second quad are cut.
    EXPECT_EQ(output->vertices.size(), 4u * 6 + 4);
    EXPECT_EQ(Triangles(*output, 0), 4u * 4 + 2);
    EXPECT_VEC_NEAR(output->vertices[6 + 1], Vector3(3, 0, 0.5f), TIGHT);
    // Vertices that are cut leave no gap in the list. The last tile keeps its vertices 0, 1, 3 and
    // 4, so its third entry is tile vertex 3, at the tile's near end.
    EXPECT_VEC_NEAR(output->vertices[24 + 2], Vector3(8, 0, -0.5f), TIGHT);
    EXPECT_TRUE(output->uvs.empty());  // the tile has no coordinates
    // Cutting renumbers the last tile's vertices; an index still using the tile's own numbering
    // could point past the end of the list.
    for (uint32_t index : (*output->submeshes)[0]) EXPECT_LT(index, output->vertices.size());
}

}  // namespace
