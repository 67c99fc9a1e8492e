// The generator against the plain one it replaces, on random tracks: every list bit for bit.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "bench/reference/PlainMeshGenerator.h"
#include "curve/samplers/ExtrudeSampler.h"
#include "engine/math/Color.h"
#include "tests/curve/mesh/MeshFixture.h"

namespace {

using namespace curve_test;
using Marrowby::Quillon::ExtrudeSampler;
using Marrowby::Quillon::FloatSampler;
using Marrowby::Quillon::TextureDirection;
using Marrowby::Quillon::TextureGenerationMode;
using Marrowby::Quillon::TextureLayer;

// Compares raw bytes, so 0 and -0 count as different, and two NaNs match if their bits do. The
// sizes are compared first because memcmp reads a.size() elements from both lists; empty lists
// return before it, since data() may then be null.
template <class T>
bool SameBits(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

// A random track piece: random corners and handles (some repeated, which gives empty segments), open or
// closed; random point counts (a few rings of hundreds) and ring spacing; each profile constant or keyframed,
// with sizes at and below zero, partial and full arcs; random texture rules; for extrusions one to three
// random cross-sections, some held flat.
struct RandomTrack {
    Curve3D curve;
    // Every random choice draws from this one engine, so the seed and the order of the draws
    // decide the track. A draw added or moved changes all that follow it. The same seed can give
    // other values under another standard library, which is free to choose its own distribution
    // algorithm.
    std::mt19937 random;

    float Uniform(float low, float high) { return std::uniform_real_distribution<float>(low, high)(random); }
    bool OneIn(unsigned n) { return random() % n == 0; }

    // Reads the curve's length to place keyframes, so the path must be built before this is
    // called. The constant is drawn even when keyframes follow.
    void Profile(FloatSampler& sampler, float low, float high) {
        sampler.constValue = Uniform(low, high);
        if (OneIn(2)) return;
        sampler._useKeyframes = true;
        const float length = curve.CurveLength();
        for (int i = 0, count = 1 + static_cast<int>(random() % 4); i < count; ++i)
            AddKeyframe(sampler, curve, Uniform(0, length), Uniform(low, high),
                        OneIn(4) ? KeyframeInterpolationMode::Flat : KeyframeInterpolationMode::Linear);
    }

    void Layer(TextureLayer& layer) {
        // Draws modes 1 to 3, because the generator rejects texture mode 0 with an error.
        layer.settings.textureGenMode = static_cast<TextureGenerationMode>(1 + random() % 3);
        layer.settings.textureDirection = static_cast<TextureDirection>(random() % 2);
        layer.settings.scale = Uniform(0.1f, 3);
    }

    std::unique_ptr<BezierCurve> CrossSection() {
        auto section = ExtrudeSampler::DefaultCrossSection(&curve);
        for (const auto& group : section->PointGroups) {
            group->position = {Uniform(-1, 1), Uniform(-1, 1), 0};
            group->rightTangent = {Uniform(-0.5f, 0.5f), Uniform(-0.5f, 0.5f), 0};
            // Opposite tangents let the cross-section pass through each point without a kink.
            // Points and tangents are all set before Recalculate, which then works from the final
            // shape.
            group->leftTangent = -group->rightTangent;
        }
        section->Recalculate();
        return section;
    }

    RandomTrack(unsigned seed, MeshGenerationMode mode) : random(seed) {
        std::vector<GroupPoints> points;
        for (int i = 0, groups = 2 + static_cast<int>(random() % 7); i < groups; ++i) {
            // The test for i > 0 comes first because back() on an empty list is undefined. The
            // first corner therefore makes no OneIn draw.
            const Vector3 p = (i > 0 && OneIn(8))
                                  ? points.back().position
                                  : Vector3(Uniform(-20, 20), Uniform(-5, 5), Uniform(-20, 20));
            const Vector3 handle(Uniform(-4, 4), Uniform(-4, 4), Uniform(-4, 4));
            points.push_back({p, p - handle, p + handle});
        }
        BuildPath(curve, points, OneIn(3));
        curve.type = mode;
        // Both counts start at 2, the fewest points the generator accepts for a ring: 2 to 10
        // around a tube, 2 to 6 across a strip.
        curve.ringPointCount = 2 + static_cast<int>(random() % 9);
        curve.flatPointCount = 2 + static_cast<int>(random() % 5);
        curve.vertexDensity = Uniform(2, 40);
        // Now and then rings of hundreds of points, sparser along the path.
        if (OneIn(8)) {
            curve.ringPointCount = 500 + static_cast<int>(random() % 600);
            curve.vertexDensity = Uniform(0.5f, 2);
        }
        Profile(*curve.sizeSampler, -0.3f, 2);
        Profile(*curve.rotationSampler, -180, 180);
        Profile(*curve.thicknessSampler, 0, 0.5f);
        // A full arc is set outright, since a uniform draw from 10 to 360 would hardly ever give
        // exactly 360, and a full arc takes a different path through the generator from a partial
        // one.
        if (OneIn(2))
            curve.arcOfTubeSampler->constValue = 360;
        else
            Profile(*curve.arcOfTubeSampler, 10, 360);
        auto& colors = *curve.colorSampler;
        colors.constValue = engine::Color(Uniform(0, 1), Uniform(0, 1), Uniform(0, 1), 1);
        if (OneIn(2)) {
            colors._useKeyframes = true;
            for (int i = 0; i < 3; ++i)
                AddKeyframe(colors, curve, Uniform(0, curve.CurveLength()),
                            engine::Color(Uniform(0, 1), Uniform(0, 1), Uniform(0, 1), 1));
        }
        for (TextureLayer* layer : {&curve.mainTextureLayer, &curve.backTextureLayer, &curve.edgeTextureLayer,
                                    &curve.endTextureLayer})
            Layer(*layer);
        auto& sections = *curve.extrudeSampler;
        // Replaces the cross-section of the keyframe that is already there; the loop then adds
        // zero to two more, which makes one to three in all.
        sections.points.front()->value = CrossSection();
        for (int i = 0, more = static_cast<int>(random() % 3); i < more; ++i)
            AddKeyframe(sections, curve, Uniform(0, curve.CurveLength()), CrossSection(),
                        OneIn(3) ? KeyframeInterpolationMode::Flat : KeyframeInterpolationMode::Linear);
        // Comes after the last keyframe has been added, so that what each sampler works out for an
        // open path covers all of its keyframes.
        for (auto* sampler : curve.DistanceSamplers())
            sampler->RecalculateOpenCurveOnlyPoints(*curve.positionCurve);
    }
};

// Builds 60 seeded tracks for each of four modes, 240 in all. The trace names mode and seed, which
// is enough to build a failing track again.
TEST(LeanMeshes, EveryRingModeGivesThePlainGeneratorsListsBitForBit) {
    for (MeshGenerationMode mode : {MeshGenerationMode::HollowTube, MeshGenerationMode::Flat,
                                    MeshGenerationMode::Extrude, MeshGenerationMode::Cylinder}) {
        for (unsigned seed = 1; seed <= 60; ++seed) {
            SCOPED_TRACE(::testing::Message() << "mode " << static_cast<int>(mode) << " seed " << seed);
            RandomTrack track(seed, mode);
            // Each generator gets its own data from the same curve, so nothing one of them changes
            // in its input can reach the other.
            auto data = MeshGeneratorData::FromCurve(track.curve);
            auto plainData = MeshGeneratorData::FromCurve(track.curve);
            const auto lean = MeshGenerator::GenerateMesh(*data);
            const auto plain = plain::GenerateRingMesh(*plainData);
            // Two empty lists would pass SameBits, so the run first makes sure that there is a
            // mesh to compare.
            ASSERT_GT(lean->vertices.size(), 0u);
            EXPECT_TRUE(SameBits(lean->vertices, plain->vertices));
            EXPECT_TRUE(SameBits(lean->uvs, plain->uvs));
            EXPECT_TRUE(SameBits(lean->colors, plain->colors));
            EXPECT_TRUE(SameBits(lean->normals, plain->normals));
            EXPECT_EQ(lean->submeshCount, plain->submeshCount);
            EXPECT_EQ(lean->submeshes, plain->submeshes);
            EXPECT_EQ(lean->autoRecalculateNormals, plain->autoRecalculateNormals);
        }
    }
}

}  // namespace
