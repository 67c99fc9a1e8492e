/*
 * Checks how convex shapes are measured against each other: spheres, capsules, boxes and
 * triangles, at rest or swept along a path. ConvexClosest gives the gap, the direction from the
 * second shape to the first and a point on each, and is checked against distances worked out by
 * hand. ConvexTouch answers yes or no, so it is checked on borderline cases and then against
 * ConvexClosest on random pairs.
 */
#include "engine/physics/Convex.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "tests/engine/math/MathTestUtil.h"

using engine::Convex;
using engine::ConvexClosest;
using engine::Vector3;

namespace {

// The three vectors are half-axes, from the centre to a face, so lengths of 0.5 make sides of 1.
Convex UnitBox(const Vector3& center) {
    return Convex::Box(center, {0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, 0.5f});
}

// A unit box turned 45 degrees about z, so that an edge points down.
Convex TurnedUnitBox(const Vector3& center) {
    // Each turned half-axis keeps its length of 0.5, split into two equal parts of about 0.354.
    // The lowest edge lies 2 * h = sqrt(0.5) below the centre, which is why the cases add that
    // root to the height.
    float h = 0.5f * std::sqrt(0.5f);
    return Convex::Box(center, {h, h, 0}, {-h, h, 0}, {0, 0, 0.5f});
}

}  // namespace

TEST(Convex, DistanceBetweenShapes) {
    struct Case {
        std::string name;
        Convex a, b;
        float distance;
        Vector3 normal;  // from b towards a
    };
    // Distances are between surfaces, radii taken off: the first pair gives 3 - 1 - 0.5 = 1.5. The
    // last row repeats the sphere over a box face at 1000 units from the origin, where floats are
    // coarser.
    const std::vector<Case> cases = {
        {"spheres apart", Convex::Sphere({3, 0, 0}, 1), Convex::Sphere({0, 0, 0}, 0.5f), 1.5f, {1, 0, 0}},
        {"sphere over a box face", Convex::Sphere({0, 2, 0}, 0.5f), UnitBox({0, 0, 0}), 1.0f, {0, 1, 0}},
        {"sphere off a box corner", Convex::Sphere({1.5f, 1.5f, 1.5f}, 0), UnitBox({0, 0, 0}),
         std::sqrt(3.0f), Vector3(1, 1, 1).Normalized()},
        {"crossed segments",
         Convex::Capsule({0, 0, 2}, {1, 0, 0}, 0.25f),
         Convex::Capsule({0, 0, 0}, {0, 1, 0}, 0.25f),
         1.5f,
         {0, 0, 1}},
        {"parallel segments side by side",
         Convex::Capsule({0, 1, 0}, {2, 0, 0}, 0),
         Convex::Capsule({1, 0, 0}, {2, 0, 0}, 0),
         1.0f,
         {0, 1, 0}},
        {"box edge over a box face",
         TurnedUnitBox({0.2f, 0.5f + std::sqrt(0.5f) + 0.25f, 0}),
         UnitBox({0, 0, 0}),
         0.25f,
         {0, 1, 0}},
        {"point above a triangle",
         Convex::Sphere({0.2f, 1, 0.2f}, 0),
         Convex::Triangle({0, 0, 0}, {0, 0, 1}, {1, 0, 0}),
         1.0f,
         {0, 1, 0}},
        {"point beside a triangle edge",
         Convex::Sphere({-1, 0, 0.5f}, 0),
         Convex::Triangle({0, 0, 0}, {0, 0, 1}, {1, 0, 0}),
         1.0f,
         {-1, 0, 0}},
        {"far from the origin",
         Convex::Sphere({1000, 2, 1000}, 0.5f),
         UnitBox({1000, 0, 1000}),
         1.0f,
         {0, 1, 0}},
    };
    for (const Case& c : cases) {
        engine::ConvexGap gap = ConvexClosest(c.a, c.b);
        EXPECT_NEAR(gap.distance, c.distance, 1e-4f) << c.name;
        EXPECT_TRUE(Near(gap.normal, c.normal)) << c.name;
        // Parallel edges and faces have many closest pairs, so the points themselves are not
        // compared, only that they lie as far apart as the reported distance.
        EXPECT_NEAR(Vector3::Distance(gap.pointOnA, gap.pointOnB), c.distance, 1e-4f) << c.name;
    }
}

TEST(Convex, TouchingCountsAndOverlapIsNotPositive) {
    struct Case {
        std::string name;
        Convex a, b;
        bool touch;
    };
    // Exact contact counts as touching: centres 1 apart with radii of 0.5 touch, while 1.001 does
    // not. The shapes inside others have no crossing surfaces, so overlap must be found without
    // them.
    const std::vector<Case> cases = {
        {"spheres just touching", Convex::Sphere({1, 0, 0}, 0.5f), Convex::Sphere({0, 0, 0}, 0.5f), true},
        {"spheres a hair apart", Convex::Sphere({1.001f, 0, 0}, 0.5f), Convex::Sphere({0, 0, 0}, 0.5f),
         false},
        {"boxes sharing a face", UnitBox({1, 0, 0}), UnitBox({0, 0, 0}), true},
        {"box inside a box", Convex::Box({0, 0, 0}, {0.1f, 0, 0}, {0, 0.1f, 0}, {0, 0, 0.1f}),
         UnitBox({0, 0, 0}), true},
        {"same centre", Convex::Sphere({0, 0, 0}, 0.1f), UnitBox({0, 0, 0}), true},
        {"triangle through a box", Convex::Triangle({-2, 0, -2}, {-2, 0, 2}, {2, 0, 0}), UnitBox({0, 0, 0}),
         true},
        {"box edge just touching a box", TurnedUnitBox({0, 0.5f + std::sqrt(0.5f), 0}), UnitBox({0, 0, 0}),
         true},
        {"box edge just above a box", TurnedUnitBox({0, 0.501f + std::sqrt(0.5f), 0}), UnitBox({0, 0, 0}),
         false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::ConvexTouch(c.a, c.b), c.touch) << c.name;
        EXPECT_EQ(engine::ConvexTouch(c.b, c.a), c.touch) << c.name << " (swapped)";
    }
}

TEST(Convex, SweepCoversThePathAndBounds) {
    // A ball moving 3 units passes a thin wall that neither end position touches.
    Convex ball = Convex::Sphere({0, 0, 0}, 0.1f);
    // The wall fills x 1.45 to 1.55, while the ball reaches 0.1 at its start and comes no nearer
    // than 2.9 at its end.
    Convex wall = Convex::Box({1.5f, 0, 0}, {0.05f, 0, 0}, {0, 2, 0}, {0, 0, 2});
    EXPECT_FALSE(engine::ConvexTouch(ball, wall));
    EXPECT_FALSE(engine::ConvexTouch(Convex::Sphere({3, 0, 0}, 0.1f), wall));
    EXPECT_TRUE(engine::ConvexTouch(ball.Swept({3, 0, 0}), wall));

    engine::Bounds box = ball.Swept({3, 0, 0}).bounds();
    EXPECT_TRUE(Near(box.Min(), {-0.1f, -0.1f, -0.1f}));
    EXPECT_TRUE(Near(box.Max(), {3.1f, 0.1f, 0.1f}));

    // A box uses three half-axes and takes one sweep; a swept box cannot be swept again.
    Convex swept = UnitBox({0, 0, 0}).Swept({1, 0, 0});
    EXPECT_EQ(swept.halfAxisCount, 4);
    EXPECT_EQ(swept.Swept({0, 1, 0}).halfAxisCount, 4);
}

// ConvexTouch may stop early, so it is held to the full search on shapes placed all around the touching
// distance: resting, grazing, overlapping and apart, swept and not.
TEST(Convex, TouchAnswersAsTheFullSearchDoes) {
    // The fixed seed repeats the same pairs on each run, so a failing pair number can be looked up
    // again.
    std::mt19937 random(5);
    std::uniform_real_distribution<float> unit(-1, 1), size(0, 1);
    auto vector = [&](float scale) { return Vector3(unit(random), unit(random), unit(random)) * scale; };
    auto shape = [&](int kind, const Vector3& center) {
        switch (kind) {
            case 0:
                return Convex::Sphere(center, size(random));
            case 1:
                return Convex::Capsule(center, vector(1), size(random) * 0.5f);
            case 2:
                // The three half-axes are drawn independently, so these boxes come out skewed and
                // sometimes nearly flat.
                return Convex::Box(center, vector(0.7f), vector(0.7f), vector(0.7f));
            default:
                return Convex::Triangle(center + vector(1.5f), center + vector(1.5f), center + vector(1.5f));
        }
    };
    int touching = 0, apart = 0;
    for (int i = 0; i < 20000; ++i) {
        // i % 4 and i / 4 % 4 go through all 16 ordered pairs of kinds every 16 rounds; i = 6
        // gives a box against a capsule. Sweeping every third round reaches each of those pairs,
        // as 3 and 16 share no factor.
        Convex a = shape(i % 4, vector(400));
        if (i % 3 == 0) a = a.Swept(vector(0.5f));
        Convex b = shape(i / 4 % 4, a.Center() + vector(2.5f));
        // Pushed along the gap until it is about closed, so that many pairs graze.
        engine::ConvexGap gap = ConvexClosest(a, b);
        // Only separate pairs have a gap to close. The normal points from b to a, so b moves along
        // it by the gap, give or take a hundred-thousandth of it, and ends just short of a or just
        // into it.
        if (i % 2 == 0 && gap.distance > 0) {
            Vector3 push = gap.normal * (gap.distance * (1 + unit(random) * 1e-5f));
            for (int p = 0; p < b.pointCount; ++p) b.points[p] += push;
        }
        // Measured again because the push may have moved b. Touching means a gap of at most
        // EPSILON, not of zero.
        bool full = ConvexClosest(a, b).distance <= engine::Mathf::EPSILON;
        ASSERT_EQ(engine::ConvexTouch(a, b), full) << "pair " << i;
        (full ? touching : apart)++;
    }
    // Guards the comparison itself: if nearly all pairs gave the same answer, a ConvexTouch that
    // always returned it would hardly be tested.
    EXPECT_GT(touching, 5000);
    EXPECT_GT(apart, 5000);
}
